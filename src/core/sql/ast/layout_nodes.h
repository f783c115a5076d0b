/*
 * Lets spaces, line breaks and indents travel as ordinary nodes among the SQL nodes, so that
 * layout is produced in list order during the build. Two of the classes carry numbers and override
 * ConditionalAssign to keep them in copies; the other two have no state beyond the base class.
 */
#pragma once

#include "core/sql/ast/node.h"
#include "core/sql/builder/builder_types.h"

// Formatting instructions carried inside a node list; each writes one builder request.

// A space request; NewLineIndex is the priority of the place as a line break.
class TastNodeSpace : public TastNode {
    QV_AST_CLASS(TastNodeSpace)
    static std::unique_ptr<TastNodeSpace> Create(TqvBaseSQLContext* ASQLContext, int ANewLineIndex);

    // Applies to a node made without an explicit priority; it is the same value SpaceAfterChild
    // uses in TastNode.
    int NewLineIndex = kqvBreakInPart;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

class TastNodeNewLine : public TastNode {
    QV_AST_CLASS(TastNodeNewLine)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};

// Opens an indent that a later TastNodeEndIndent has to close; left open, it would also shift the
// text after the list.
class TastNodeAddIndent : public TastNode {
    QV_AST_CLASS(TastNodeAddIndent)
    static std::unique_ptr<TastNodeAddIndent> Create(TqvBaseSQLContext* ASQLContext, double AIndent,
                                                     int APosition);

    double Indent() const { return fIndent; }
    int Position() const { return fPosition; }

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;

private:
    double fIndent = 0;
    // With -1 no saved position is given, as in the subquery code of TastNode, which passes a real
    // position only to builders with dynamic indents.
    int fPosition = -1;
};

class TastNodeEndIndent : public TastNode {
    QV_AST_CLASS(TastNodeEndIndent)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastNode::TastNode;
};
