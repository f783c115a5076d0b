/*
 * Turns the closing DB2 clauses of a SELECT into SQL text, each node through its own
 * BuildSQLDirect. Fixed words go to the builder as keywords, while columns, the row count, the
 * isolation level and the lock type are child nodes handed to BuildSQLChild. No clause writes a
 * space or line break before its first word, so whoever places it must write the separator.
 */
#include "dialects/db2/db2_nodes.h"

#include "core/sql/ast/statements/statement_helpers.h"
#include "core/sql/builder/builder_types.h"
#include "core/sql/builder/sql_builder.h"

QV_AST_CLASS_IMPL(TDB2SQLForUpdateClause, TastNodeWithList)
QV_AST_CLASS_IMPL(TDB2SQLForReadOnlyClause, TastNode)
QV_AST_CLASS_IMPL(TDB2SQLForFetchOnlyClause, TastNode)
QV_AST_CLASS_IMPL(TDB2SQLOptimizeForClause, TastNode)
QV_AST_CLASS_IMPL(TDB2SQLIsolationClause, TastNode)

namespace {

// The only count that is written with the singular Row.
const QString kSingleRowCount = QStringLiteral("1");

} // namespace

void TDB2SQLForUpdateClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    qvWriteKeywords(ABuilder, {QStringLiteral("For"), QStringLiteral("Update")});
    // An empty list is a plain For Update: returning here keeps Of from being written with no
    // column after it.
    if (Count() == 0)
        return;
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("Of"));
    ABuilder->Space(kqvBreakInPart);
    // The comma goes before each item but the first, so columns A and B give For Update Of A, B.
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) {
            ABuilder->WriteSymbol(QStringLiteral(","));
            ABuilder->Space(kqvBreakInPart);
        }
        BuildSQLChild(GetItems(i), ABuilder, AFormat, false);
    }
}

void TDB2SQLForReadOnlyClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* /*AFormat*/) {
    qvWriteKeywords(ABuilder,
                    {QStringLiteral("For"), QStringLiteral("Read"), QStringLiteral("Only")});
}

void TDB2SQLForFetchOnlyClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat* /*AFormat*/) {
    qvWriteKeywords(ABuilder,
                    {QStringLiteral("For"), QStringLiteral("Fetch"), QStringLiteral("Only")});
}

void TDB2SQLOptimizeForClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                              const TSQLBuilderSelectFormat* AFormat) {
    qvWriteKeywords(ABuilder, {QStringLiteral("Optimize"), QStringLiteral("For")});
    ABuilder->Space(kqvBreakInPart);
    // Without a count the text is Optimize For Rows. Returning here also keeps the Token() call
    // below off a null child.
    if (Count() == nullptr) {
        ABuilder->WriteKeyword(QStringLiteral("Rows"));
        return;
    }
    BuildSQLChild(Count(), ABuilder, AFormat, false);
    ABuilder->Space(kqvBreakInPart);
    // The token's text is compared, not its numeric value: 1 gives Row, while 10 and even 01 give
    // Rows.
    ABuilder->WriteKeyword(Count()->Token() == kSingleRowCount ? QStringLiteral("Row")
                                                               : QStringLiteral("Rows"));
}

void TDB2SQLIsolationClause::BuildSQLDirect(TSQLBuilder* ABuilder,
                                            const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->WriteKeyword(QStringLiteral("With"));
    ABuilder->Space(kqvBreakInPart);
    if (IsolationType() != nullptr)
        BuildSQLChild(IsolationType(), ABuilder, AFormat, false);
    // The lock request is optional: With RR ends here, while a lock type Update after RS gives
    // With RS Use And Keep Update Locks.
    if (LockType() == nullptr)
        return;
    ABuilder->Space(kqvBreakInPart);
    qvWriteKeywords(ABuilder,
                    {QStringLiteral("Use"), QStringLiteral("And"), QStringLiteral("Keep")});
    ABuilder->Space(kqvBreakInPart);
    BuildSQLChild(LockType(), ABuilder, AFormat, false);
    ABuilder->Space(kqvBreakInPart);
    ABuilder->WriteKeyword(QStringLiteral("Locks"));
}
