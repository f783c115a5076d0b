/*
 * Sets up SQL Server parsing and keeps the version setting and the detection flag in step. The
 * constructor installs the server profile, binds the dialect's extenders to general node classes
 * and sets the template of the fields query. A version from a caller, another provider or the
 * server itself goes through SetServerVersion, which does nothing when the value is unchanged.
 * SetServerVersion and SetDetectServerVersion call each other, so the order of steps inside them
 * matters. A parser receives the setting as a major version number.
 */
#include "dialects/mssql/mssql_syntax_provider.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "dialects/mssql/mssql_nodes.h"
#include "dialects/mssql/mssql_parser.h"
#include "dialects/mssql/mssql_profile.h"
#include "dialects/mssql/mssql_scanner.h"
#include "dialects/mssql/mssql_tokens.h"

namespace {

using V = TqvMSSQLServerVersions;

// The template of the fields query while limits are appended: no row is wanted.
const QString kFieldsQueryTemplate = QStringLiteral("select top 0 %0:s from %1:s a");

} // namespace

int qvMSSQLParserVersion(TqvQBServerVersionMSSQL AVersion) {
    return qvMSSQLProfile().Versions.MajorOfSetting(AVersion);
}

TqvQBServerVersionMSSQL qvMSSQLVersionOfMajor(int AMajorVersion) {
    return TqvQBServerVersionMSSQL(qvMSSQLProfile().Versions.SettingOfMajor(AMajorVersion));
}

TqvMSSQLSyntaxProvider::TqvMSSQLSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner)
    , fDefaultSchema(QStringLiteral("dbo")) {
    SetServerProfile(qvMSSQLProfile());
    // Code that asks a node for its SQL Server extender, as the row limits do for TOP, INTO and
    // FOR, depends on these bindings.
    RegisterExtender(TSQLExpressionItem::StaticClassInfo(),
                     TMSSQLExpressionItemExtender::StaticClassInfo());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClassInfo(),
                     TMSSQLSubQuerySelectExpressionExtender::StaticClassInfo());
    RegisterExtender(TSQLGroupByList::StaticClassInfo(),
                     TMSSQLGroupByListExtender::StaticClassInfo());
    RegisterExtender(TSQLSubSelectStatement::StaticClassInfo(),
                     TMSSQLSubSelectStatementExtender::StaticClassInfo());
    RegisterExtender(TSQLSelectStatement::StaticClassInfo(),
                     TMSSQLSelectStatementExtender::StaticClassInfo());
    RegisterExtender(TSQLFromSource::StaticClassInfo(),
                     TMSSQLFromSourceExtender::StaticClassInfo());
    SetQueryToLoadFieldsTemplateDefault(kFieldsQueryTemplate);
}

void TqvMSSQLSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    // A source of another dialect gives only what the base copies.
    if (const auto* source = dynamic_cast<const TqvMSSQLSyntaxProvider*>(Source))
        SetServerVersion(source->ServerVersion());
}

// ---- version ----

void TqvMSSQLSyntaxProvider::SetServerVersion(TqvQBServerVersionMSSQL Value) {
    // Besides saving work, this return ends the mutual recursion with SetDetectServerVersion.
    if (Value == fServerVersion)
        return;
    // The field must change before the detection flag: with svMSSQL2012 still unset over
    // svMSSQLAuto, switching detection off would choose svMSSQL2008.
    fServerVersion = Value;
    SetDetectServerVersion(Value == V::svMSSQLAuto);
    SendNotifications();
}

void TqvMSSQLSyntaxProvider::SetDetectServerVersion(bool Value) {
    TqvBaseSyntaxProvider::SetDetectServerVersion(Value);
    // The flag is read back from the base, not taken from Value. Switching detection off under
    // svMSSQL2012 keeps that version; only svMSSQLAuto needs a concrete replacement.
    if (DetectServerVersion())
        SetServerVersion(V::svMSSQLAuto);
    else if (fServerVersion == V::svMSSQLAuto)
        SetServerVersion(V::svMSSQL2008);
}

void TqvMSSQLSyntaxProvider::DoDetectServerVersion(TqvBaseMetadataProvider* AMetadataProvider,
                                                   QObject* AConnection) {
    TqvBaseSyntaxProvider::DoDetectServerVersion(AMetadataProvider, AConnection);
    // The setting found is concrete, so storing it also turns detection off, and later requests do
    // not ask the server again.
    SetServerVersion(
        qvMSSQLVersionOfMajor(ServerProfile().Versions.ReadMajor(AMetadataProvider, AConnection)));
}

void TqvMSSQLSyntaxProvider::TakeDetectedServerVersion(const TqvBaseSyntaxProvider& ADetector) {
    TqvBaseSyntaxProvider::TakeDetectedServerVersion(ADetector);
    // The cast is unchecked: the detector must be a SQL Server provider.
    SetServerVersion(static_cast<const TqvMSSQLSyntaxProvider&>(ADetector).ServerVersion());
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvMSSQLSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<MSSQLScanner>();
}

const TqvParserClass& TqvMSSQLSyntaxProvider::GetParserClass() const {
    return qvParserClass<MSSQLParser>();
}

void TqvMSSQLSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    TqvBaseSyntaxProvider::SetParserParams(AParser);
    AParser->ServerVersion = qvMSSQLParserVersion(fServerVersion);
}

QList<int> TqvMSSQLSyntaxProvider::GetStringTokenIds() const {
    return {mkString, mkNationalString};
}

bool TqvMSSQLSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    static const QStringList kVariableSize{QStringLiteral("char"),   QStringLiteral("varchar"),
                                           QStringLiteral("nchar"),  QStringLiteral("nvarchar"),
                                           QStringLiteral("binary"), QStringLiteral("varbinary")};
    // Every name outside the list counts as fixed, so "VarChar" gives false while "int" and an
    // empty name give true. The whole text is compared: "varchar(10)" is not in the list.
    return !kVariableSize.contains(ATypeName, Qt::CaseInsensitive);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_mssql_syntax_provider.cpp"
