#pragma once

#include "platform/ado/ado_connection.h"

#include <gtest/gtest.h>

#include <memory>

// The servers the database tests run against; the shop fixture is loaded on each.
enum class TqvTestServer { SQLite, PostgreSQL, MariaDB };

std::string TestServerName(const testing::TestParamInfo<TqvTestServer>& info);

// The ODBC connection string of the shop database on Server. For SQLite a fresh
// database is built from the fixture scripts in a temporary directory; the
// servers are started by the CTest fixtures, and a server that is not running
// fails the test.
QString ShopConnectionString(TqvTestServer server);

// An open connection to the shop database on Server.
std::unique_ptr<TqvADOConnection> OpenShop(TqvTestServer server);

// The fixture file Name (below tests/fixtures).
QString FixturePath(const QString& name);

// Runs one statement that returns no rows on Connection.
void ExecuteSql(TqvADOConnection& connection, const QString& sql);

// Tests that run against every server in turn.
class ShopDatabaseTest : public testing::TestWithParam<TqvTestServer> {
protected:
    void SetUp() override { fConnection = OpenShop(GetParam()); }
    TqvTestServer Server() const { return GetParam(); }

    std::unique_ptr<TqvADOConnection> fConnection;
};
