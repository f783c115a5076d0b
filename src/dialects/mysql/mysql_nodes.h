#pragma once

// The MySQL clauses of the syntax tree: the INTO OUTFILE and INTO DUMPFILE nodes and
// the extenders the MySQL syntax provider binds to query blocks, GROUP BY lists and
// strings. An extender keeps what MySQL adds to its node and writes the node the MySQL
// way.

#include "core/sql/ast/node.h"
#include "core/sql/ast/node_children.h"
#include "core/sql/ast/tokens.h"

#include <cstdint>

class TSQLExpressionItem;
class TSQLLimit;
class TSQLSubQuerySelectExpression;

enum TMYSQLSubQuerySelectOption : std::uint8_t {
    myopHighPriority,
    myopStraightJoin,
    myopSQLSmallResult,
    myopSQLBigResult,
    myopSQLBufferResult,
    myopSQLCache,
    myopSQLNoCache,
    myopSQLCalcFoundRows
};
inline constexpr int kqvMySqlSelectOptionCount = 8;

// A set of select options, bit n for the option of ordinal n.
using TMYSQLSubQuerySelectOptions = std::uint8_t;

enum TMYSQLSubQueryLockMode { mylmNone, mylmForUpdate, mylmLockInShare };

// The INTO clause that writes a file; only its two descendants are made.
class TMYSQLSelectIntoFile : public TastNode {
    QV_AST_CLASS(TMYSQLSelectIntoFile)
    QV_AST_CHILDREN(TastNode, (TastTokenString, FileName))

protected:
    using TastNode::TastNode;
    // A space, AKind's keywords ("Into Outfile" or "Into Dumpfile"), the file name.
    void BuildIntoStart(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat,
                        const QString& AKind);
};

class TMYSQLSelectIntoOutfile : public TMYSQLSelectIntoFile {
    QV_AST_CLASS(TMYSQLSelectIntoOutfile)
    QV_AST_CHILDREN(TMYSQLSelectIntoFile, (TastTokenString, FieldsTerminatedBy),
                    (TastTokenString, FieldsEnclosedBy), (TastTokenString, FieldsEscapedBy),
                    (TastTokenString, LinesStartingBy), (TastTokenString, LinesTerminatedBy))

    bool FieldsEnclosedByOptionally = false;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TMYSQLSelectIntoFile::TMYSQLSelectIntoFile;
};

class TMYSQLSelectIntoDumpFile : public TMYSQLSelectIntoFile {
    QV_AST_CLASS(TMYSQLSelectIntoDumpFile)

    void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TMYSQLSelectIntoFile::TMYSQLSelectIntoFile;
};

// Bound to every query block: the options after SELECT, INTO, LIMIT, PROCEDURE and the
// lock clause.
class TMYSQLSubQuerySelectExpressionExtender : public TastExtender {
    QV_AST_CLASS(TMYSQLSubQuerySelectExpressionExtender)
    QV_AST_CHILDREN(TastExtender, (TMYSQLSelectIntoFile, IntoFile), (TSQLLimit, Limit),
                    (TSQLExpressionItem, Proc))

    TMYSQLSubQuerySelectOptions Options = 0;
    TMYSQLSubQueryLockMode Lock = mylmNone;

    bool HasOption(TMYSQLSubQuerySelectOption AOption) const;
    // An option written twice is held once.
    void AddOption(TMYSQLSubQuerySelectOption AOption);
    void RemoveOption(TMYSQLSubQuerySelectOption AOption);

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

    void BuildIntoFile(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildLimit(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildProc(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    void BuildLock(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

protected:
    using TastExtender::TastExtender;

private:
    void BuildSelectPart(TSQLSubQuerySelectExpression& ASelect, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat);
};

// Bound to every GROUP BY list: WITH ROLLUP.
class TMYSQLGroupByListExtender : public TastExtender {
    QV_AST_CLASS(TMYSQLGroupByListExtender)

    bool WithRollup = false;

    void ConditionalAssign(const TastNodeBase* ASource, const TastCloneFilter& AFilter,
                           const TastCloneMapping& AMapping) override;
    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};

// Bound to every string: the character-set introducer before it (_utf8mb4'a') and the
// collation after it.
class TMYSQLastTokenStringExtender : public TastExtender {
    QV_AST_CLASS(TMYSQLastTokenStringExtender)
    QV_AST_CHILDREN(TastExtender, (TastTokenIdentifier, Charset), (TastTokenIdentifier, Collation))

    void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                         const TSQLBuilderSelectFormat* AFormat) override;

protected:
    using TastExtender::TastExtender;
};
