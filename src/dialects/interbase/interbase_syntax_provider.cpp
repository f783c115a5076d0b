/*
 * Connects the shared syntax provider to InterBase. The constructor installs the server profile
 * and registers the node extenders, and the overrides then supply the scanner class, the parser
 * class, the string token and the test for types without a size. The class keeps no state of its
 * own in this code, so each override gives the same answer for every instance.
 */
#include "dialects/interbase/interbase_syntax_provider.h"

#include "dialects/interbase/interbase_nodes_extenders.h"
#include "dialects/interbase/interbase_parser.h"
#include "dialects/interbase/interbase_profile.h"
#include "dialects/interbase/interbase_scanner.h"
#include "dialects/interbase/interbase_tokens.h"

#include <QStringList>

TqvIBSyntaxProvider::TqvIBSyntaxProvider(QObject* AOwner)
    : TqvBaseSyntaxProvider(AOwner) {
    SetServerProfile(qvInterBaseProfile());
    // Each pair names a syntax-tree node class and the extender bound to it. The ROWS code finds
    // its clause through such an extender and treats a statement without one as unable to limit
    // its rows.
    for (const auto& [node, extender] : qvIBExtenders())
        RegisterExtender(node, extender);
}

// ---- scanner, parser and vocabulary ----

const TqvScannerClass& TqvIBSyntaxProvider::GetScannerClass() const {
    return qvScannerClass<IBScanner>();
}

const TqvParserClass& TqvIBSyntaxProvider::GetParserClass() const {
    return qvParserClass<IBParser>();
}

QList<int> TqvIBSyntaxProvider::GetStringTokenIds() const {
    return {interbasekString};
}

// ---- types ----

bool TqvIBSyntaxProvider::IsFixedSizeType(const QString& ATypeName) const {
    // Built once, on the first call. Only whole names match, in any letter case: "VARCHAR" is
    // found and gives false, while "integer", an unknown name or "varchar(20)" with its size
    // attached gives true.
    static const QStringList sizedTypes = {QStringLiteral("char"),
                                           QStringLiteral("character"),
                                           QStringLiteral("nchar"),
                                           QStringLiteral("national char"),
                                           QStringLiteral("national character"),
                                           QStringLiteral("varchar"),
                                           QStringLiteral("char varying"),
                                           QStringLiteral("character varying")};
    return !sizedTypes.contains(ATypeName, Qt::CaseInsensitive);
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_interbase_syntax_provider.cpp"
