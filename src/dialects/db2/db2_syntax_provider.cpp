/*
 * Ties the DB2 parts together for the rest of the program: the constructor installs the profile,
 * the extenders and the field-loading query, and the overrides hand out the scanner and parser
 * classes and DB2's own wording. The naming convention is shared state: it decides the name
 * separator, the default aliases and, through the separator, how the catalog tables are addressed.
 */
#include "dialects/db2/db2_syntax_provider.h"

#include "core/sql/builder/sql_builder.h"
#include "dialects/db2/db2_nodes_extenders.h"
#include "dialects/db2/db2_parser.h"
#include "dialects/db2/db2_profile.h"
#include "dialects/db2/db2_scanner.h"
#include "dialects/db2/db2_tokens.h"

TqvDB2SyntaxProvider::TqvDB2SyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvDB2Profile());
    for (const auto& [node, extender] : qvDB2Extenders())
        RegisterExtender(node, extender);
    // With * for {0} and T for {1} this reads select * from T a fetch first row only for read
    // only, so at most one row is fetched.
    SetQueryToLoadFieldsTemplateDefault(
        QStringLiteral("select {0} from {1} a fetch first row only for read only"));
}

void TqvDB2SyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    // The cast gives null for another kind of provider, and then only the base's settings are
    // taken. Using the setter means owners are notified only if the value differs.
    if (const auto* source = dynamic_cast<const TqvDB2SyntaxProvider*>(Source))
        SetObeySchemaListFromDriver(source->ObeySchemaListFromDriver());
}

void TqvDB2SyntaxProvider::SetNamingConvention(TqvDb2NamingConventions AValue) {
    // An unchanged value returns before any notification. Otherwise the field is set first, so an
    // owner that reads it while being notified gets the new value.
    if (AValue == fNamingConvention)
        return;
    fNamingConvention = AValue;
    SendNotifications();
}

void TqvDB2SyntaxProvider::SetObeySchemaListFromDriver(bool AValue) {
    if (AValue == fObeySchemaListFromDriver)
        return;
    fObeySchemaListFromDriver = AValue;
    SendNotifications();
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvDB2SyntaxProvider::GetScannerClass() const {
    return qvScannerClass<DB2Scanner>();
}

const TqvParserClass& TqvDB2SyntaxProvider::GetParserClass() const {
    return qvParserClass<DB2Parser>();
}

// The scanner's four string shapes: X'..', '..', UX'..' and G'..' / N'..' / GX'..'.
QList<int> TqvDB2SyntaxProvider::GetStringTokenIds() const {
    // A string kind added to the scanner's shapes has to be listed here as well. N, G and GX
    // strings share one kind, so they need one entry.
    return {db2kHexString, db2kString, db2kUnicodeHexString, db2kGraphicString};
}

QString TqvDB2SyntaxProvider::GetObjectNameSeparator() const {
    // IsCatalogReadable builds its table name with this too: SYSIBM.SYSTABLES under SQL naming,
    // SYSIBM/SYSTABLES under system naming.
    return fNamingConvention == db2ncSystem ? QStringLiteral("/") : QStringLiteral(".");
}

bool TqvDB2SyntaxProvider::GetUseObjectNamesAsDefaultAliases() const {
    return fNamingConvention == db2ncSystem;
}

QString TqvDB2SyntaxProvider::GetSimpleEmptyFromSubquery() const {
    // The profile marks FROM as mandatory, so even an empty subquery needs a table;
    // SYSIBM.SYSDUMMY1 is DB2's one-row table.
    return QStringLiteral("(SELECT NULL FROM SYSIBM.SYSDUMMY1)");
}

// ---- types and stored procedures ----

bool TqvDB2SyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    static const QStringList kSizedTypes{QStringLiteral("char"), QStringLiteral("character"),
                                         QStringLiteral("varchar"), QStringLiteral("graphic"),
                                         QStringLiteral("vargraphic")};
    // The list holds the types that do take a size, hence the negation: VARCHAR gives false,
    // INTEGER gives true. The whole name is compared, so varchar(10) with its size attached is not
    // found and gives true.
    return !kSizedTypes.contains(ATypeName, Qt::CaseInsensitive);
}

QString
TqvDB2SyntaxProvider::CreateWrapperForStoredProc(const QString& AStoredProcCallExpression) const {
    // P(1) becomes TABLE(P(1)). The Begin and End methods below write the same wrapper through a
    // builder, so the two forms must be changed together.
    return QStringLiteral("TABLE(") + AStoredProcCallExpression + QStringLiteral(")");
}

void TqvDB2SyntaxProvider::BeginBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                                          const TSQLBuilderSelectFormat*) const {
    ABuilder->WriteKeyword(QStringLiteral("Table"));
    // The bracket stays open until EndBuildWrapperForStoredProc closes it, so the two calls must
    // come as a pair around the procedure call.
    ABuilder->WriteSymbol(QStringLiteral("("));
}

void TqvDB2SyntaxProvider::EndBuildWrapperForStoredProc(TSQLBuilder* ABuilder,
                                                        const TSQLBuilderSelectFormat*) const {
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_db2_syntax_provider.cpp"
