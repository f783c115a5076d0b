#include "dialects/ansi/sql89_syntax_provider.h"

#include "dialects/ansi/ansi_provider_helpers.h"
#include "dialects/ansi/sql89_parser.h"
#include "dialects/ansi/sql89_profile.h"
#include "dialects/ansi/sql89_scanner.h"
#include "dialects/ansi/sql89_tokens.h"

TqvSQL89SyntaxProvider::TqvSQL89SyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvSQL89Profile());
}

const TqvScannerClass& TqvSQL89SyntaxProvider::GetScannerClass() const {
    return qvScannerClass<SQL89Scanner>();
}

const TqvParserClass& TqvSQL89SyntaxProvider::GetParserClass() const {
    return qvParserClass<SQL89Parser>();
}

QList<int> TqvSQL89SyntaxProvider::GetStringTokenIds() const {
    return {sql89kString};
}

bool TqvSQL89SyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    return !qvIsAnsiSizedType(ATypeName);
}

void TqvSQL89SyntaxProvider::NotifyMetadataObjectsLoaded(QObject* /*AConnection*/,
                                                         TqvMetadataContainer* AMetadataContainer,
                                                         TqvMetadataFilter* /*AMetadataFilter*/,
                                                         const TSQLQualifiedName* /*ADatabase*/) {
    fSupportSchemas = qvAnyObjectHasSchema(AMetadataContainer);
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_sql89_syntax_provider.cpp"
