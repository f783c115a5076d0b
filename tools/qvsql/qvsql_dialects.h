#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class TqvBaseSyntaxProvider;

// The dialects qvsql offers are the registered syntax providers, named by their
// descriptions (ServerName). Both need the dialects' start-up.

// The descriptions, in registration order.
QStringList qvSqlDialectNames();

// A new provider whose description equals AName ignoring case, or the universal one
// for an empty name; EqvUsageError when no provider has that description.
std::unique_ptr<TqvBaseSyntaxProvider> qvSqlCreateDialect(const QString& AName);
