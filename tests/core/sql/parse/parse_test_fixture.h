#pragma once

#include "parse_test_provider.h"

#include "core/sql/context/sql_context.h"

#include <gtest/gtest.h>

#include <memory>

// A context bound to the parse-test dialect; the context is freed before the provider.
class ParseTest : public ::testing::Test {
protected:
    ParseTest() { fContext->SetSyntaxProvider(fProvider.get()); }

    TqvBaseSQLContext* Context() { return fContext.get(); }
    TqvParseTestProvider* Provider() { return fProvider.get(); }

private:
    std::unique_ptr<TqvParseTestProvider> fProvider = std::make_unique<TqvParseTestProvider>();
    std::unique_ptr<TqvBaseSQLContext> fContext = std::make_unique<TqvBaseSQLContext>();
};
