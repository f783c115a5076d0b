#include "dialects/db2/db2_syntax_provider.h"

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
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvDB2SyntaxProvider::GetScannerClass() const {
    return qvScannerClass<DB2Scanner>();
}

const TqvParserClass& TqvDB2SyntaxProvider::GetParserClass() const {
    return qvParserClass<DB2Parser>();
}

QList<int> TqvDB2SyntaxProvider::GetStringTokenIds() const {
    return {db2kString};
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_db2_syntax_provider.cpp"
