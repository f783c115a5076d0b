/*
 * Finds syntax providers through the global registry, either to list their names or to create the
 * one asked for. The registry holds classes, not objects, so a provider has to be created before
 * its name can be read.
 */
#include "qvsql_dialects.h"

#include "qvsql_options.h"

#include "core/sql/provider/syntax_provider.h"
#include "core/sql/provider/syntax_providers_list.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/runtime/format.h"

#include <QMetaObject>

namespace {

// An instance of a registered class.
std::unique_ptr<TqvBaseSyntaxProvider> NewProvider(const QMetaObject* AClass) {
    std::unique_ptr<TqvBaseSyntaxProvider> provider = qvNewSyntaxProvider(AClass);
    QV_ASSERT(provider != nullptr);
    return provider;
}

} // namespace

QStringList qvSqlDialectNames() {
    QStringList names;
    const TqvSyntaxProvidersList* registry = GlobalSyntaxProvidersList();
    // Each provider lives only until its name has been copied into the list.
    for (int i = 0; i < registry->Count(); ++i)
        names << NewProvider(registry->GetItems(i))->ServerName();
    return names;
}

std::unique_ptr<TqvBaseSyntaxProvider> qvSqlCreateDialect(const QString& AName) {
    // An empty name means the universal dialect, without a search of the registry.
    if (AName.isEmpty())
        return NewProvider(&TqvUniversalSyntaxProvider::staticMetaObject);
    const TqvSyntaxProvidersList* registry = GlobalSyntaxProvidersList();
    for (int i = 0; i < registry->Count(); ++i) {
        // Providers that do not match are destroyed at the end of their pass; the first match goes
        // to the caller, who owns it. Letter case does not count.
        std::unique_ptr<TqvBaseSyntaxProvider> provider = NewProvider(registry->GetItems(i));
        if (provider->ServerName().compare(AName, Qt::CaseInsensitive) == 0)
            return provider;
    }
    throw EqvUsageError(
        qvFormat(QStringLiteral("unknown dialect \"%s\" (--list-dialects names them)"), {AName}));
}
