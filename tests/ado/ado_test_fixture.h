#pragma once

#include "shop_database.h"

#include "ado/ado_metadata_provider.h"
#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/context/sql_context.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "platform/ado/ado_connection.h"
#include "qt_print.h"

#include <gtest/gtest.h>

#include <memory>

// The universal dialect speaking for the server's kind.
TqvUniversalSyntaxServerType UniversalServerType(TqvTestServer AServer);

// The ADO metadata provider on a (closed) connection, the universal dialect speaking
// for AServer, an SQL context and a container. Members are freed in the reverse order
// of their declaration, users before what they use.
class TADOProviderParts {
protected:
    TADOProviderParts(TqvUniversalSyntaxServerType AServer, const QString& AConnectionString);

    std::unique_ptr<TqvUniversalSyntaxProvider> fSyntax =
        std::make_unique<TqvUniversalSyntaxProvider>();
    std::unique_ptr<TqvADOConnection> fConnection = std::make_unique<TqvADOConnection>();
    std::unique_ptr<TqvADOMetadataProvider> fProvider = std::make_unique<TqvADOMetadataProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
    std::unique_ptr<TqvMetadataContainer> fContainer =
        std::make_unique<TqvMetadataContainer>(fContext.get());
};

// The parts on the shop database of a server.
class ShopProviderTest : public testing::TestWithParam<TqvTestServer>, protected TADOProviderParts {
protected:
    ShopProviderTest()
        : TADOProviderParts(UniversalServerType(GetParam()), ShopConnectionString(GetParam())) {}

    TqvTestServer Server() const { return GetParam(); }
    // The object of the container with that name (any schema), or null.
    TqvMetadataObject* Find(const QString& AName) const;
    // The names of the user objects (not system ones), sorted.
    QStringList UserObjects() const;
    static QStringList FieldNames(const TqvMetadataFieldsList* AList);
};
