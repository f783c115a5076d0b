/*
 * Sets up the shared provider for PostgreSQL and carries the host's extra comparison operators to
 * where they are used. SetComparisonOperators stores the list and notifies; SetParserParams then
 * hands it to each PostgreSQL parser, and GetComparisonOperators adds it to the base's list.
 */
#include "dialects/postgresql/postgresql_syntax_provider.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "dialects/postgresql/postgresql_nodes.h"
#include "dialects/postgresql/postgresql_parser.h"
#include "dialects/postgresql/postgresql_profile.h"
#include "dialects/postgresql/postgresql_scanner.h"
#include "platform/runtime/exceptions.h"

TqvPGSQLSyntaxProvider::TqvPGSQLSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvPostgreSQLProfile());
    // GetQueryLimits and TransformQueryLimits find LIMIT and OFFSET on this extender; on a
    // statement without it, the first answers empty texts and the second sets no limits.
    RegisterExtender(TSQLSubSelectStatement::StaticClassInfo(),
                     TPgSQLSubSelectStatementExtender::StaticClassInfo());
    RegisterExtender(TSQLSelectStatement::StaticClassInfo(),
                     TPgSQLSelectStatementExtender::StaticClassInfo());
    // Holds the INTO clause that IsUnionSubQueryWithInto looks for.
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClassInfo(),
                     TPgSQLSubQuerySelectExpressionExtender::StaticClassInfo());
    RegisterExtender(TSQLSubQuerySelectModeDistinct::StaticClassInfo(),
                     TPostgreSQLSelectModeDistinctExtender::StaticClassInfo());
    // LIMIT 0 makes the server describe the columns without sending rows.
    SetQueryToLoadFieldsTemplateDefault(QStringLiteral("select {0} from {1} a limit 0"));
}

TqvPGSQLSyntaxProvider::~TqvPGSQLSyntaxProvider() = default;

void TqvPGSQLSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    // With a source of another class the cast gives null, and this provider keeps its own extra
    // operators.
    if (const auto* source = dynamic_cast<const TqvPGSQLSyntaxProvider*>(Source))
        SetComparisonOperators(source->ComparisonOperators());
}

void TqvPGSQLSyntaxProvider::SetComparisonOperators(const QStringList& AValue) {
    // Compares addresses, not contents: it stops a provider assigned to itself, while an equal
    // list from elsewhere still notifies.
    if (&AValue == &fComparisonOperators)
        return;
    fComparisonOperators = AValue;
    SendNotifications();
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvPGSQLSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<PGSQLScanner>();
}

bool TqvPGSQLSyntaxProvider::ReadsOperatorAndNameAsOne(const QString& AOperator) const {
    // Must agree with PGSQLScanner::ReadAtSign, which takes "@" and the name after it as one
    // token.
    return AOperator == QLatin1String("@");
}

const TqvParserClass& TqvPGSQLSyntaxProvider::GetParserClass() const {
    return qvParserClass<PGSQLParser>();
}

void TqvPGSQLSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    TqvBaseSyntaxProvider::SetParserParams(AParser);
    // A parser of another class gets the base's settings only.
    if (auto* parser = dynamic_cast<PGSQLParser*>(AParser))
        parser->SetComparisonOperators(fComparisonOperators);
}

QList<int> TqvPGSQLSyntaxProvider::GetStringTokenIds() const {
    return {pgHexString, pgBitString, pgEscapeString, pgUnicodeString, pgString};
}

void TqvPGSQLSyntaxProvider::GetComparisonOperators(QStringList* sl) const {
    TqvBaseSyntaxProvider::GetComparisonOperators(sl);
    // The check runs against the growing list, so an extra operator that repeats the base's or an
    // earlier extra is added once.
    for (const QString& op : fComparisonOperators)
        if (!sl->contains(op))
            sl->append(op);
}

// The name is compared whole, ignoring case, so it must come without its length: "VARCHAR" is
// found, "varchar(10)" is not.
bool TqvPGSQLSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    static const QStringList kVariableSize{
        QStringLiteral("char"),       QStringLiteral("character"),
        QStringLiteral("varchar"),    QStringLiteral("character varying"),
        QStringLiteral("bit"),        QStringLiteral("varbit"),
        QStringLiteral("bit varying")};
    return !kVariableSize.contains(ATypeName, Qt::CaseInsensitive);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_postgresql_syntax_provider.cpp"
