/*
 * Writes an aggregate call back as SQL: name, bracket, then either the parameters with their
 * prefix and Order By or a star, and the closing bracket. BuildSQLDirect sets that order and
 * leaves the name to BuildFunctionName, which tries a known built-in word first, then a quoted
 * name, and last a name split into database, schema and name. Cloning carries the prefix over in
 * ConditionalAssign.
 */
#include "core/sql/ast/expressions/functions.h"

#include "core/metadata/metadata_container.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

QV_AST_CLASS_IMPL(TSQLExpressionAggregate, TSQLExpressionItem)

// ---- TSQLExpressionAggregate ----

void TSQLExpressionAggregate::ConditionalAssign(const TastNodeBase* ASource,
                                                const TastCloneFilter& AFilter,
                                                const TastCloneMapping& AMapping) {
    TSQLExpressionItem::ConditionalAssign(ASource, AFilter, AMapping);
    // A source of another class leaves fPrefix as it was.
    if (const auto* source = qvAstCast<TSQLExpressionAggregate>(ASource))
        fPrefix = source->fPrefix;
}

bool TSQLExpressionAggregate::IsKnownAggregateName() const {
    // A qualifier, database link or quoted part rules out the built-in word, so only a bare
    // single-part name reaches the context. The caller must have checked fName for null.
    if (fName->Count() != 1 || fName->DBLink() || qvHasQuotedPart(*fName.get()))
        return false;
    return SQLContext()->IsNameOfOneParamOrStarAggregate(fName.get());
}

void TSQLExpressionAggregate::BuildFunctionName(TSQLBuilder* ABuilder,
                                                const TSQLBuilderSelectFormat* AFormat) {
    if (!fName)
        return;
    if (IsKnownAggregateName()) {
        ABuilder->WriteBuiltin(fName->GetItems(0)->Token());
        return;
    }
    if (qvKeepsQuotesOfFunctionName(*fName.get(), *ABuilder) ||
        qvWritesQuotedPartOfFunctionName(*fName.get(), *ABuilder)) {
        qvBuildQuotedFunctionName(*fName.get(), ABuilder);
        return;
    }
    TqvBaseSQLContext* context = SQLContext();
    // The three parts are owned here and freed on return. The schema may be absent; the name may
    // not.
    std::unique_ptr<TSQLQualifiedName> database = context->ExtractDatabaseFromFullName(fName.get());
    std::unique_ptr<TastToken> schema = context->ExtractSchemaFromFullName(fName.get());
    std::unique_ptr<TastToken> name = context->ExtractNameFromFullName(fName.get());
    QV_ASSERT(name != nullptr);

    bool writeDatabase = !qvIsQualifiedNameEmpty(database.get());
    // When prefixes may be skipped, a database equal to the container's default is dropped.
    // Without a container there is nothing to compare with, so it is written.
    if (writeDatabase && ABuilder->ObjectPrefixSkipping() != opsSkipNone) {
        const TqvMetadataContainer* container = context->MetadataContainer();
        if (container &&
            context->IsQualifiedNamesFullEqual(database.get(), container->DefaultDatabaseName()))
            writeDatabase = false;
    }
    if (writeDatabase) {
        database->BuildQualifiedNameNames(ABuilder, AFormat);
        ABuilder->WriteSymbol(QStringLiteral("."));
    }
    if (schema) {
        BuildSQLChild(schema.get(), ABuilder, AFormat, false);
        ABuilder->WriteSymbol(QStringLiteral("."));
    }
    BuildSQLChild(name.get(), ABuilder, AFormat, false);
    // The link comes last although it belongs to the database: database d, schema s and name f
    // give d.s.f and then the link. Dropping the database drops its link too.
    if (writeDatabase)
        database->BuildQualifiedNameDBLink(ABuilder, AFormat);
}

void TSQLExpressionAggregate::BuildSQLDirect(TSQLBuilder* ABuilder,
                                             const TSQLBuilderSelectFormat* AFormat) {
    BuildFunctionName(ABuilder, AFormat);
    ABuilder->WriteSymbol(QStringLiteral("("));
    // The prefix and Order By depend on fParams; without parameters the result is the name
    // followed by (*).
    if (fParams) {
        // Any value other than ppAll and ppDistinct is written as Unique.
        if (fPrefix != ppAll) {
            ABuilder->WriteKeyword(fPrefix == ppDistinct ? QStringLiteral("Distinct")
                                                         : QStringLiteral("Unique"));
            ABuilder->Space(kqvBreakInPart);
        }
        BuildSQLChild(fParams.get(), ABuilder, AFormat, false);
        BuildOrderBy(ABuilder, AFormat);
    } else {
        ABuilder->WriteSymbol(QStringLiteral("*"));
    }
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

void TSQLExpressionAggregate::BuildOrderBy(TSQLBuilder* ABuilder,
                                           const TSQLBuilderSelectFormat* AFormat) {
    auto* orderBy = qvAstCast<TSQLOrderByClause>(fOrderBy.get());
    if (!orderBy)
        return;
    ABuilder->Space(kqvBreakInPart);
    // The keywords are written here first, because they are a separate step from the clause's own
    // BuildSQLDirect.
    orderBy->BuildOrderByKeywords(ABuilder, AFormat);
    ABuilder->Space(kqvBreakInPart);
    orderBy->BuildSQLDirect(ABuilder, AFormat);
}
