// The InterBase provider's field query on canned RDB$ rows: the name as a string literal, the
// null flag, the key position and the default value.

#include "kit/dialect_catalog_test.h"

#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "dialects/interbase/interbase_syntax_provider.h"

namespace interbase_tests {

// Feeds canned rows to the InterBase provider's field loading and reduces each loaded field to one
// short line, so that a whole table can be compared as a list of strings.
class IBCatalogTest : public TqvDialectCatalogTest<TqvIBSyntaxProvider> {
protected:
    // The canned rows give their values by position, so this order and the order within each row
    // have to change together.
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
    // Each field as "name type size flags" (K key, N nullable).
    static QStringList Fields(const TqvMetadataObject* AObject) {
        QStringList lines;
        const TqvMetadataFieldsList* fields = AObject->Fields();
        for (int i = 0; i < fields->Count(); ++i) {
            const TqvMetadataField* f = fields->GetItems(i);
            // The default value and the description are served with the rows but left out of this
            // line, so the comparison does not cover them.
            lines << QStringLiteral("%1 %2 %3 %4%5")
                         .arg(f->NameStrNotQuoted(), f->FieldTypeName())
                         .arg(f->Size())
                         .arg(f->PrimaryKey() ? QStringLiteral("K") : QStringLiteral("-"),
                              f->Nullable() ? QStringLiteral("N") : QStringLiteral("-"));
        }
        return lines;
    }
};

TEST_F(IBCatalogTest, FieldsOfATableWhoseNameHasAQuote) {
    auto* table = AddObject<TqvMetadataTable>(QString(), QStringLiteral("O'Brien"));
    const QString query = TqvIBSyntaxProvider::FieldsQuery(QStringLiteral("O'Brien"));
    // The quote in the table name has to be doubled inside the literal, or the literal would end
    // after the O.
    EXPECT_TRUE(query.contains(QStringLiteral("r.RDB$RELATION_NAME = 'O''Brien' Order By")));
    // Names and types come padded with blanks and must be trimmed. The key column holds a position
    // counted from 0, so ID with 0 is a key, while null means no key. For the null flag, 1 makes
    // ID not nullable, and both 0 and null leave the field nullable.
    ServeRows(QStringLiteral("'O''Brien'"), FieldColumns(),
              {{QStringLiteral("ID     "), QStringLiteral("LONG  "), 4, 0, 0, 1, QVariant(), 0,
                QVariant()},
               {QStringLiteral("NAME   "), QStringLiteral("VARYING  "), 40, 0, 0, 0,
                QStringLiteral("DEFAULT 'x'"), QVariant(), QStringLiteral("Who")},
               {QStringLiteral("QTY    "), QStringLiteral("SHORT  "), 2, 0, 0, QVariant(),
                QStringLiteral("default 7"), QVariant(), QVariant()}});
    Provider()->LoadFieldsForObjectFromServer(Context(), Connection(), table);
    EXPECT_EQ(Fields(table),
              (QStringList{QStringLiteral("ID LONG 4 K-"), QStringLiteral("NAME VARYING 40 -N"),
                           QStringLiteral("QTY SHORT 2 -N")}));
    // Loading must send exactly one statement, the same text that FieldsQuery returns.
    EXPECT_EQ(Server().Opens().size(), 1);
    EXPECT_EQ(Server().Opens().front(), query);
}

TEST_F(IBCatalogTest, TheDefaultValueIsTheTextAfterDefault) {
    // The keyword is removed in any case, together with the white space around it, be it blanks or
    // a line break.
    EXPECT_EQ(TqvIBSyntaxProvider::DefaultValueOf(QStringLiteral("DEFAULT 7")), "7");
    EXPECT_EQ(TqvIBSyntaxProvider::DefaultValueOf(QStringLiteral("  default 'a b' ")), "'a b'");
    EXPECT_EQ(TqvIBSyntaxProvider::DefaultValueOf(QStringLiteral("default\nCURRENT_DATE")),
              "CURRENT_DATE");
    EXPECT_EQ(TqvIBSyntaxProvider::DefaultValueOf(QString()), "");
    // The keyword has to end where the word ends, so "DEFAULTS" is returned whole and not cut down
    // to "S".
    EXPECT_EQ(TqvIBSyntaxProvider::DefaultValueOf(QStringLiteral("DEFAULTS")), "DEFAULTS");
}

} // namespace interbase_tests
