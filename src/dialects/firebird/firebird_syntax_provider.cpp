#include "dialects/firebird/firebird_syntax_provider.h"

#include "dialects/firebird/firebird_parser.h"
#include "dialects/firebird/firebird_profile.h"
#include "dialects/firebird/firebird_scanner.h"
#include "dialects/firebird/firebird_tokens.h"

TqvFirebirdSyntaxProvider::TqvFirebirdSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvFirebirdProfile());
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvFirebirdSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<FBScanner>();
}

const TqvParserClass& TqvFirebirdSyntaxProvider::GetParserClass() const {
    return qvParserClass<FBParser>();
}

QList<int> TqvFirebirdSyntaxProvider::GetStringTokenIds() const {
    return {firebirdkString};
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_firebird_syntax_provider.cpp"
