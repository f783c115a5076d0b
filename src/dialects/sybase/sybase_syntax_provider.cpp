#include "dialects/sybase/sybase_syntax_provider.h"

#include "dialects/sybase/sybase_parser.h"
#include "dialects/sybase/sybase_profile.h"
#include "dialects/sybase/sybase_scanner.h"
#include "dialects/sybase/sybase_tokens.h"

TqvSybaseSyntaxProvider::TqvSybaseSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvSybaseProfile());
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvSybaseSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<SybaseScanner>();
}

const TqvParserClass& TqvSybaseSyntaxProvider::GetParserClass() const {
    return qvParserClass<SybaseParser>();
}

QList<int> TqvSybaseSyntaxProvider::GetStringTokenIds() const {
    return {sybasekString};
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_sybase_syntax_provider.cpp"
