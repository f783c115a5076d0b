/*
 * Exercises columns bound to a FROM source: the prefix they write, the metadata field they hold,
 * and what happens when they are cloned, unbound or moved to another source. Table and Column
 * build the two sides, and the binding is a plain pointer from column to source. Field binding
 * goes through copies held per context, so several tests compare pointers as well as text to see
 * which nodes share a copy.
 */
#include "expression_test_fixture.h"

#include "core/metadata/metadata_field.h"
#include "core/metadata/shared_field_copies.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"

class ColumnTest : public ExpressionTest {
protected:
    // An empty AAlias leaves the source without an alias, so its columns are prefixed with the
    // table name instead.
    std::unique_ptr<TSQLFromObject> Table(const QString& AName, const QString& AAlias) {
        auto source = TSQLFromObject::Create(Context());
        auto name = TSQLDatabaseObject::Create(Context());
        name->AddName(AName, false);
        source->SetFromObj(std::move(name));
        if (!AAlias.isEmpty())
            SetAlias(source.get(), AAlias);
        return source;
    }
    void SetAlias(TSQLFromSource* ASource, const QString& AAlias) {
        auto alias = TSQLAliasObjectAlias::Create(Context());
        alias->SetAlias(TastTokenIdentifier::Create(Context(), AAlias, false));
        ASource->SetAlias(std::move(alias));
    }
    // The parts go in from left to right, so the column name comes last. ASource is not owned: the
    // test must keep the source alive as long as the column is bound to it. Null leaves the column
    // unbound, and it then writes just its own parts.
    std::unique_ptr<TSQLObjectColumn> Column(std::initializer_list<QString> AParts,
                                             TSQLFromSource* ASource = nullptr) {
        auto column = TSQLObjectColumn::Create(Context());
        for (const QString& part : AParts)
            column->AddName(part, false);
        column->SetDatasource(ASource);
        return column;
    }
};

TEST_F(ColumnTest, BoundColumnTakesItsSourcePrefix) {
    auto aliased = Table("t", "A");
    auto plain = Table("t", QString());
    EXPECT_EQ(Sql(Column({"C"}, aliased.get()).get()), "A.C");
    EXPECT_EQ(Sql(Column({"C"}, plain.get()).get()), "t.C");
    auto unbound = Column({"x", "C"});
    unbound->SetOuterJoin(true);
    EXPECT_EQ(Sql(unbound.get()), "x.C(+)");
    auto expression = TSQLExpressionColumn::Create(Context(), Column({"C"}, aliased.get()));
    EXPECT_EQ(Sql(expression.get()), "A.C");
}

TEST_F(ColumnTest, AlternativeNameReplacesTheColumnName) {
    auto source = Table("t", "A");
    auto column = Column({"C"}, source.get());
    auto field = TqvMetadataField::Create(nullptr, Context());
    field->SetAltName("Alt");
    column->SetMetadataField(field.get());
    EXPECT_NE(column->MetadataField(), field.get()); // the column keeps its own copy
    EXPECT_EQ(Sql(column.get()), "A.Alt");
    // The alternative name is applied while writing, so the column's own name is intact and
    // returns once the setting is off.
    Builder()->SetUseAltNames(false);
    EXPECT_EQ(Sql(column.get()), "A.C");
    column->SetMetadataField(nullptr);
    EXPECT_EQ(column->MetadataField(), nullptr);
}

// Columns bound to one listed field share one frozen copy of it: a later change of the
// field makes a new copy for the next binding and leaves the bound ones as they were,
// and freeing the metadata leaves every bound copy valid.
TEST_F(ColumnTest, BoundColumnsShareAFrozenCopyOfTheirField) {
    auto source = Table("t", "A");
    auto fields = TqvMetadataFieldsList::Create(nullptr, Context());
    TqvMetadataField* field = fields->Add();
    field->SetAltName("Old");
    auto first = Column({"C"}, source.get());
    auto second = Column({"C"}, source.get());
    first->SetMetadataField(field);
    second->SetMetadataField(field);
    EXPECT_NE(first->MetadataField(), field);
    EXPECT_EQ(first->MetadataField(), second->MetadataField());

    field->SetAltName("New");
    // The field now reads "New", so the copy made for "Old" no longer fits and this binding must
    // get another one.
    auto later = Column({"C"}, source.get());
    later->SetMetadataField(field);
    EXPECT_NE(later->MetadataField(), first->MetadataField());
    EXPECT_EQ(Sql(later.get()), "A.New");

    // A clone within the same context shares the frozen copy instead of making its own, as the
    // last check shows by pointer.
    auto copy = first->Clone(Context());
    fields.reset();
    for (TSQLObjectColumn* bound : {first.get(), second.get(), copy.get()})
        EXPECT_EQ(Sql(bound), "A.Old");
    EXPECT_EQ(copy->MetadataField(), first->MetadataField());
}

// A shared copy belongs to the context that bound the column and goes with it, while the
// schema field may outlive that context; a node in another context never holds it.
TEST_F(ColumnTest, SharedFieldCopiesStayInTheContextThatMadeThem) {
    auto fields = TqvMetadataFieldsList::Create(nullptr, Context());
    TqvMetadataField* field = fields->Add();
    field->SetAltName("Alt");
    // This context is freed in the middle of the test, before the field and before the nodes made
    // in Context().
    auto fleeting = std::make_unique<TqvBaseSQLContext>();
    fleeting->SetSyntaxProvider(Provider());
    auto column = TSQLObjectColumn::Create(fleeting.get());
    column->AddName("C", false);
    column->SetMetadataField(field);
    EXPECT_EQ(column->MetadataField()->SQLContext(), fleeting.get());
    EXPECT_EQ(fleeting->SharedFieldCopies().Count(), 1);

    auto parameter = TSQLExpressionParameter::Create(Context());
    // The copy handed over belongs to the fleeting context, so the parameter must end up with one
    // of its own in Context(). The clone below crosses contexts in the same way.
    parameter->SetMetadataField(column->SharedMetadataField());
    auto copy = column->Clone(Context());
    for (const TqvMetadataField* held : {parameter->MetadataField(), copy->MetadataField()}) {
        EXPECT_EQ(held->SQLContext(), Context());
        EXPECT_EQ(held->AltName(), "Alt");
    }
    // The column goes before the context it was created in. After both are gone, the field and the
    // clone's copy must still be readable.
    column.reset();
    fleeting.reset();
    EXPECT_EQ(field->AltName(), "Alt");
    EXPECT_EQ(copy->MetadataField()->AltName(), "Alt");
}

TEST_F(ColumnTest, CopiesKeepTheBindingAndRestoredPrefixesStayPut) {
    auto source = Table("t", "A");
    auto column = Column({"C"}, source.get());
    // Cloning into another context does not look for a matching source there: the copy points at
    // the very same source object.
    auto copy = column->Clone(OtherContext());
    EXPECT_EQ(copy->Datasource(), source.get());
    // Writes the current prefix into the name as a real part and drops the binding. The alias
    // change to "B" below therefore no longer reaches this column, which stays "A.C".
    column->RestoreColumnPrefix();
    EXPECT_EQ(column->Datasource(), nullptr);
    SetAlias(source.get(), "B");
    EXPECT_EQ(Sql(column.get()), "A.C");
    auto plain = Table("t", QString());
    auto other = Column({"C"}, plain.get());
    other->RestoreColumnPrefix();
    // The two parts are the restored "t" and the original "C".
    EXPECT_EQ(other->Count(), 2);
    EXPECT_EQ(Sql(other.get()), "t.C");
}

TEST_F(ColumnTest, ReplacingTheSourceRenamesOnlyOnePartNames) {
    auto from = Table("t", "A");
    auto to = Table("u", "B");
    auto one = Column({"c"}, from.get());
    // Keyed by the name as the provider spells it.
    TqvFieldRenames renames(true);
    renames.Add(Provider()->TokenToString(one->GetItems(0)), new TqvNewFieldName("d"));
    auto two = Column({"x", "c"}, from.get());
    // The arguments are swapped here: the column is bound to "t", not to "u", so nothing is
    // replaced and the name stays "c" for the next call.
    EXPECT_FALSE(one->ReplaceReferencesToDatasource(to.get(), from.get(), &renames));
    EXPECT_TRUE(one->ReplaceReferencesToDatasource(from.get(), to.get(), &renames));
    // A name of two parts is rebound too, but its last part is not looked up for renaming: "x.c"
    // stays and just gains the new prefix "B".
    EXPECT_TRUE(two->ReplaceReferencesToDatasource(from.get(), to.get(), &renames));
    EXPECT_EQ(one->Datasource(), to.get());
    EXPECT_EQ(one->GetItems(0)->Token(), "d");
    EXPECT_EQ(qvAstCast<TastTokenIdentifier>(one->GetItems(0))->CaseSensitive(),
              Provider()->IsIdentifiersCaseSensitive());
    EXPECT_EQ(Sql(two.get()), "B.x.c");
}
