/*
 * Ties the SQL:2003 pieces together for the core: the constructor installs the profile and two
 * node extenders, and the getters name the scanner and parser classes to create. A table function
 * is wrapped either as finished text or piecewise through a builder, and both ways must give the
 * same SQL.
 */
#include "dialects/ansi/sql2003_syntax_provider.h"

#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/builder/sql_builder.h"
#include "dialects/ansi/sql2003_nodes_extenders.h"
#include "dialects/ansi/sql2003_parser.h"
#include "dialects/ansi/sql2003_profile.h"
#include "dialects/ansi/sql2003_scanner.h"
#include "dialects/ansi/sql2003_tokens.h"

TqvSQL2003SyntaxProvider::TqvSQL2003SyntaxProvider(QObject* AOwner)
    : TqvAnsiSyntaxProvider(AOwner) {
    SetServerProfile(qvSQL2003Profile());
    // Registered per node class, so these two nodes are written the SQL:2003 way while the
    // provider is in use.
    RegisterExtender(TSQLFromFunction::StaticClassInfo(),
                     TSQL2003FromFunctionExtender::StaticClassInfo());
    RegisterExtender(TSQLSelectItemExpression::StaticClassInfo(),
                     TSQL2003SelectItemExtender::StaticClassInfo());
}

const TqvScannerClass& TqvSQL2003SyntaxProvider::GetScannerClass() const {
    return qvScannerClass<SQL2003Scanner>();
}

const TqvParserClass& TqvSQL2003SyntaxProvider::GetParserClass() const {
    return qvParserClass<SQL2003Parser>();
}

QList<int> TqvSQL2003SyntaxProvider::GetStringTokenIds() const {
    return {sql2003kString, sql2003kNationalString, sql2003kUnicodeString, sql2003kHexString};
}

QString TqvSQL2003SyntaxProvider::CreateWrapperForStoredProc(
    const QString& AStoredProcCallExpression) const {
    // The call goes in unchanged: "f(1)" gives "TABLE(f(1))".
    return QStringLiteral("TABLE(") + AStoredProcCallExpression + QStringLiteral(")");
}

// Leaves a bracket open. The caller writes the call next and must then run
// EndBuildWrapperForStoredProc on the same builder.
void TqvSQL2003SyntaxProvider::BeginBuildWrapperForStoredProc(
    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* /*AFormat*/) const {
    ABuilder->WriteKeyword(QStringLiteral("Table"));
    ABuilder->WriteSymbol(QStringLiteral("("));
}

void TqvSQL2003SyntaxProvider::EndBuildWrapperForStoredProc(
    TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* /*AFormat*/) const {
    ABuilder->WriteSymbol(QStringLiteral(")"));
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_sql2003_syntax_provider.cpp"
