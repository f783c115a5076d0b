#pragma once

#include "kit/dialect_session.h"

#include <gtest/gtest.h>

#include <memory>

// The fixture of a dialect's own tests: a context bound to a fresh TProvider.
template <class TProvider>
class TqvDialectTest : public ::testing::Test {
protected:
    TqvBaseSQLContext* Context() { return fSession.Context(); }
    TProvider* Provider() { return static_cast<TProvider*>(fSession.Provider()); }
    // The node's SQL as the context's expression builder writes it.
    QString Sql(TastNode* ANode) { return fSession.Sql(ANode); }

private:
    TqvDialectSession fSession{std::make_unique<TProvider>()};
};

// The node as the construct class it should be; null when it is another.
template <class T>
T* NodeAs(TastNode* ANode) {
    return dynamic_cast<T*>(ANode);
}
