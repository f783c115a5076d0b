#pragma once

#include "core/sql/ast/node.h"

// How a FROM source is joined to the sources before it. The base kind writes nothing.
class TSQLJoinKind : public TastNode {
    QV_AST_CLASS(TSQLJoinKind)

    virtual bool IsLeftOuter() const { return false; }
    virtual bool IsRightOuter() const { return false; }

protected:
    using TastNode::TastNode;
};

class TSQLJoinKindCross : public TSQLJoinKind {
    QV_AST_CLASS(TSQLJoinKindCross)
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLJoinKind::TSQLJoinKind;
};

class TSQLJoinKindInner : public TSQLJoinKind {
    QV_AST_CLASS(TSQLJoinKindInner)

    // The INNER keyword was given (or is wanted).
    bool Inner = true;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLJoinKind::TSQLJoinKind;
};

// Base of the outer joins; writes the OUTER (or EXCEPTION) word for its descendants.
class TSQLJoinKindOuter : public TSQLJoinKind {
    QV_AST_CLASS(TSQLJoinKindOuter)

    bool Outer = false;
    // An exception join (written "Exception" in place of "Outer").
    bool Exception = false;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;

protected:
    using TSQLJoinKind::TSQLJoinKind;
    // ASide keyword, the OUTER rule, then "Join".
    void BuildOuterJoin(TSQLBuilder* ABuilder, const QString& ASide);
};

class TSQLJoinKindLeft : public TSQLJoinKindOuter {
    QV_AST_CLASS(TSQLJoinKindLeft)
    bool IsLeftOuter() const override { return true; }
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLJoinKindOuter::TSQLJoinKindOuter;
};

class TSQLJoinKindRight : public TSQLJoinKindOuter {
    QV_AST_CLASS(TSQLJoinKindRight)
    bool IsRightOuter() const override { return true; }
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLJoinKindOuter::TSQLJoinKindOuter;
};

class TSQLJoinKindFull : public TSQLJoinKindOuter {
    QV_AST_CLASS(TSQLJoinKindFull)
    bool IsLeftOuter() const override { return true; }
    bool IsRightOuter() const override { return true; }
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TSQLJoinKindOuter::TSQLJoinKindOuter;
};
