/*
 * Configures the provider for Oracle and answers the questions the shared SQL code puts to a
 * dialect. The constructor binds the server profile and the node extenders; after that the one
 * setting kept here is fServerVersion, which SetServerVersion changes and SetParserParams turns
 * into the number handed to each parser. The type questions settle Oracle's own names, and two of
 * them leave the rest to the base class. A stored procedure call is wrapped as a table source in
 * two ways, as finished text or as a Begin and End pair around what the builder writes between
 * them.
 */
#include "dialects/oracle/oracle_syntax_provider.h"

#include "core/foundation/helpers.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/sql_builder.h"
#include "dialects/oracle/oracle_nodes_extenders.h"
#include "dialects/oracle/oracle_parser.h"
#include "dialects/oracle/oracle_profile.h"
#include "dialects/oracle/oracle_scanner.h"

#include <QDateTime>

TqvOracleSyntaxProvider::TqvOracleSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvOracleProfile());
    // Each registration pairs an AST node class with the extender class that holds its Oracle
    // additions. A new extender has to be registered here as well.
    RegisterExtender(TSQLSelectStatement::StaticClassInfo(),
                     ToraSQLSelectStatementExtender::StaticClassInfo());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClassInfo(),
                     ToraSQLSubQueryExtender::StaticClassInfo());
    RegisterExtender(TSQLWithClauseItem::StaticClassInfo(),
                     ToraWithClauseItemExtender::StaticClassInfo());
    RegisterExtender(TSQLFromSource::StaticClassInfo(),
                     ToraSQLFromSourceExtender::StaticClassInfo());
    RegisterExtender(TSQLFromQuery::StaticClassInfo(), ToraSQLFromQueryExtender::StaticClassInfo());
    // ROWNUM counts from 1, so rownum<0 holds for no row: the query returns its column
    // descriptions without data.
    SetQueryToLoadFieldsTemplateDefault(QStringLiteral("select {0} from {1} a where rownum<0"));
}

void TqvOracleSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    // The cast gives null for a provider of another dialect, which leaves this provider's own
    // version as it was.
    if (const auto* source = dynamic_cast<const TqvOracleSyntaxProvider*>(Source))
        SetServerVersion(source->ServerVersion());
}

void TqvOracleSyntaxProvider::SetServerVersion(TqvQBServerVersionOracle AValue) {
    // Setting the current version again sends no notifications.
    if (AValue == fServerVersion)
        return;
    fServerVersion = AValue;
    SendNotifications();
}

int TqvOracleSyntaxProvider::ParserServerVersion(TqvQBServerVersionOracle AVersion) {
    return qvOracleProfile().Versions.MajorOfSetting(AVersion);
}

TqvOracleSyntaxProvider::TqvQBServerVersionOracle
TqvOracleSyntaxProvider::VersionOfMajor(int AMajorVersion) {
    return TqvQBServerVersionOracle(qvOracleProfile().Versions.SettingOfMajor(AMajorVersion));
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvOracleSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<ORACLEScanner>();
}

const TqvParserClass& TqvOracleSyntaxProvider::GetParserClass() const {
    return qvParserClass<ORACLEParser>();
}

void TqvOracleSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    TqvBaseSyntaxProvider::SetParserParams(AParser);
    // The enum value is only an index, svOracle11 being 4, so it is converted to the major version
    // number before the parser gets it.
    AParser->ServerVersion = ParserServerVersion(fServerVersion);
}

QList<int> TqvOracleSyntaxProvider::GetStringTokenIds() const {
    return {okStringLiteral, okNationalString};
}

QString TqvOracleSyntaxProvider::GetSimpleEmptyFromSubquery() const {
    // DUAL has a single row, so the subquery yields exactly one NULL.
    return QStringLiteral("(SELECT NULL FROM DUAL)");
}

// ---- types, stored procedures, empty schema ----

bool TqvOracleSyntaxProvider::IsVariablePrecisionType(const QString& ATypeName) const {
    return ATypeName.compare(QStringLiteral("number"), Qt::CaseInsensitive) == 0 ||
           TqvBaseSyntaxProvider::IsVariablePrecisionType(ATypeName);
}

int TqvOracleSyntaxProvider::GetDefaultTypePrecision(const QString& ATypeName) const {
    // The largest precision Oracle allows for NUMBER, in decimal digits.
    static constexpr int kNumberPrecision = 38;
    if (ATypeName.compare(QStringLiteral("number"), Qt::CaseInsensitive) == 0)
        return kNumberPrecision;
    return TqvBaseSyntaxProvider::GetDefaultTypePrecision(ATypeName);
}

// Names outside the list count as fixed in size, unknown ones included: "VARCHAR2" gives false,
// "DATE" and "NUMBER" give true. The whole name is compared, so it must come without a length.
bool TqvOracleSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    static const QStringList kVariableSize{QStringLiteral("char"),     QStringLiteral("nchar"),
                                           QStringLiteral("varchar"),  QStringLiteral("nvarchar"),
                                           QStringLiteral("varchar2"), QStringLiteral("nvarchar2"),
                                           QStringLiteral("raw")};
    return !kVariableSize.contains(ATypeName, Qt::CaseInsensitive);
}

QString TqvOracleSyntaxProvider::CreateWrapperForStoredProc(
    const QString& AStoredProcCallExpression) const {
    return QStringLiteral("TABLE(") + AStoredProcCallExpression + QStringLiteral(")");
}

// Opens the parenthesis that EndBuildWrapperForStoredProc closes, so the two calls must be paired
// with the procedure call written between them.
void TqvOracleSyntaxProvider::BeginBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                                             const TSQLBuilderSelectFormat*) const {
    ABuilder->WriteKeyword(QStringLiteral("Table"));
    ABuilder->WriteSymbol(QStringLiteral("("));
}

void TqvOracleSyntaxProvider::EndBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                                           const TSQLBuilderSelectFormat*) const {
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

std::unique_ptr<TastTokenIdentifier>
TqvOracleSyntaxProvider::GetEmptySchemaName(TqvBaseSQLContext* ASQLContext) {
    // PUBLIC is the owner under which Oracle lists public synonyms. The caller owns the returned
    // identifier, and the field loaders use it for objects without a schema.
    return TastTokenIdentifier::Create(ASQLContext, QStringLiteral("PUBLIC"), false);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_oracle_syntax_provider.cpp"
