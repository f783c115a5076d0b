#include "dialects/informix/informix_syntax_provider.h"

#include "dialects/informix/informix_parser.h"
#include "dialects/informix/informix_profile.h"
#include "dialects/informix/informix_scanner.h"
#include "dialects/informix/informix_tokens.h"

TqvInformixSyntaxProvider::TqvInformixSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvInformixProfile());
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvInformixSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<INFORMIXScanner>();
}

const TqvParserClass& TqvInformixSyntaxProvider::GetParserClass() const {
    return qvParserClass<INFORMIXParser>();
}

QList<int> TqvInformixSyntaxProvider::GetStringTokenIds() const {
    return {informixkString};
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_informix_syntax_provider.cpp"
