/*
 * Sets up the MySQL provider and gives the answers that depend on its version number and quoting
 * flag. The flag picks the scanner, the version number goes to the parser through SetParserParams,
 * and one parser class serves both scanners. A changed version number is announced to listeners,
 * whether it comes from a property, from Assign or from detection; the flag is stored without
 * notice.
 */
#include "dialects/mysql/mysql_syntax_provider.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/base_parser.h"
#include "dialects/mysql/mysql_nodes.h"
#include "dialects/mysql/mysql_parser.h"
#include "dialects/mysql/mysql_profile.h"
#include "dialects/mysql/mysql_scanner.h"
#include "dialects/mysql/mysql_tokens.h"
#include "dialects/mysql/mysql_version.h"

#include <QDateTime>

TqvMYSQLSyntaxProvider::TqvMYSQLSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner)
    , fServerVersionInt(kqvMySqlDefaultVersion) {
    SetServerProfile(qvMySQLProfile());
    // GetQueryLimits, TransformQueryLimits and the INTO check reach a query block's LIMIT and INTO
    // parts through this extender.
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClassInfo(),
                     TMYSQLSubQuerySelectExpressionExtender::StaticClassInfo());
    RegisterExtender(TSQLGroupByList::StaticClassInfo(),
                     TMYSQLGroupByListExtender::StaticClassInfo());
    RegisterExtender(TastTokenString::StaticClassInfo(),
                     TMYSQLastTokenStringExtender::StaticClassInfo());
    // With limit 0 the server describes the columns but sends no rows.
    SetQueryToLoadFieldsTemplateDefault(QStringLiteral("select {0} from {1} a limit 0"));
}

void TqvMYSQLSyntaxProvider::Assign(const TqvPersistent* Source) {
    TqvBaseSyntaxProvider::Assign(Source);
    // A provider of another class passes on only the base settings, since it has no MySQL version
    // or quoting flag to copy.
    if (const auto* source = dynamic_cast<const TqvMYSQLSyntaxProvider*>(Source)) {
        SetServerVersionInt(source->ServerVersionInt());
        fAnsiQuotes = source->fAnsiQuotes;
    }
}

// ---- properties ----

QString TqvMYSQLSyntaxProvider::ServerVersion() const {
    return qvFormatMySqlVersion(fServerVersionInt);
}

void TqvMYSQLSyntaxProvider::SetServerVersion(const QString& Value) {
    SetServerVersionInt(qvParseMySqlVersion(Value));
}

void TqvMYSQLSyntaxProvider::SetServerVersionInt(int Value) {
    // Setting the same number again, as a repeated detection does, must not disturb the listeners.
    if (Value == fServerVersionInt)
        return;
    // Stored before the notification, so that a listener that asks for the version gets the new
    // one.
    fServerVersionInt = Value;
    SendNotifications();
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvMYSQLSyntaxProvider::GetScannerClass() const {
    if (fAnsiQuotes)
        return qvScannerClass<MYSQLANSIScanner>();
    return qvScannerClass<MYSQLScanner>();
}

const TqvParserClass& TqvMYSQLSyntaxProvider::GetParserClass() const {
    return qvParserClass<MYSQLParser>();
}

void TqvMYSQLSyntaxProvider::SetParserParams(TqvBaseParser* AParser) {
    TqvBaseSyntaxProvider::SetParserParams(AParser);
    AParser->ServerVersion = fServerVersionInt;
}

QList<int> TqvMYSQLSyntaxProvider::GetStringTokenIds() const {
    return {mykStringLiteral};
}

bool TqvMYSQLSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    // The whole name is compared without regard to case, so VARCHAR gives false and int gives
    // true.
    for (const char* name : {"char", "varchar", "binary", "varbinary"})
        if (ATypeName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_mysql_syntax_provider.cpp"
