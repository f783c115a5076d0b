/*
 * Gives tests of Firebird's catalog reading a base class bound to the Firebird provider, and a
 * helper that builds a new list of column definitions on each call and keeps no state.
 */
#pragma once

// The Firebird provider on the fake server, with the columns of its field query.

#include "kit/dialect_catalog_test.h"

#include "dialects/firebird/firebird_syntax_provider.h"

namespace firebird_tests {

class FirebirdCatalogTest : public TqvDialectCatalogTest<TqvFirebirdSyntaxProvider> {
protected:
    // The not-null and key marks are integers, not booleans, and only the default value and the
    // description are wide strings, so fake rows need values of matching types.
    static QList<TqvFieldDef> FieldColumns() {
        return {FakeColumn(QStringLiteral("FIELD_NAME"), ftString),
                FakeColumn(QStringLiteral("FIELD_TYPE"), ftString),
                FakeColumn(QStringLiteral("FIELD_LENGTH"), ftInteger),
                FakeColumn(QStringLiteral("FIELD_PRECISION"), ftInteger),
                FakeColumn(QStringLiteral("FIELD_SCALE"), ftInteger),
                FakeColumn(QStringLiteral("FIELD_NOT_NULL_CONSTRAINT"), ftInteger),
                FakeColumn(QStringLiteral("FIELD_DEFAULT_VALUE"), ftWideString),
                FakeColumn(QStringLiteral("FIELD_PK"), ftInteger),
                FakeColumn(QStringLiteral("FIELD_DESCRIPTION"), ftWideString)};
    }
};

} // namespace firebird_tests
