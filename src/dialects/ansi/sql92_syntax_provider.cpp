#include "dialects/ansi/sql92_syntax_provider.h"

#include "dialects/ansi/sql92_parser.h"
#include "dialects/ansi/sql92_profile.h"
#include "dialects/ansi/sql92_scanner.h"
#include "dialects/ansi/sql92_tokens.h"

TqvSQL92SyntaxProvider::TqvSQL92SyntaxProvider(QObject* AOwner)
    : TqvAnsiSyntaxProvider(AOwner) {
    SetServerProfile(qvSQL92Profile());
}

const TqvScannerClass& TqvSQL92SyntaxProvider::GetScannerClass() const {
    return qvScannerClass<SQL92Scanner>();
}

const TqvParserClass& TqvSQL92SyntaxProvider::GetParserClass() const {
    return qvParserClass<SQL92Parser>();
}

QList<int> TqvSQL92SyntaxProvider::GetStringTokenIds() const {
    return {sql92kString};
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_sql92_syntax_provider.cpp"
