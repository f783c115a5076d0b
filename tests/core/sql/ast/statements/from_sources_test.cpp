/*
 * Tests the sources of a From clause: tables, functions, sub-queries, node lists and nested
 * groups, with their joins, prefixes and copies. Helpers build the trees, and a builder turns them
 * into text. The later tests bind sources to metadata objects in a container installed in the
 * context, let CalcFieldsList work out their fields and compare the lists by address.
 * ReadFieldsList leaves a shared list shared, while FieldsList gives the source a list of its own,
 * so the choice between the two matters in every such check. The container must leave the context
 * before it is destroyed.
 */
#include "statement_test_fixture.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/ast/statements/query_stats.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/piped_builder.h"
#include "platform/runtime/exceptions.h"

#include <functional>
#include <vector>

class FromSourcesTest : public StatementTest {
protected:
    // Makes a table source with a one-part name. Without an alias argument no alias node is set,
    // so the source writes only its name.
    std::unique_ptr<TSQLFromObject> Table(const char* AName, const char* AAlias = nullptr) {
        auto source = TSQLFromObject::Create(Context());
        source->SetFromObj(Obj({AName}));
        // The name points back to its source, and this link has to be set by hand here. A clone
        // must aim it at the cloned source, which GroupsOwnTheirItemsAndCloneThemDeeply checks.
        source->FromObj()->Datasource = source.get();
        if (AAlias) {
            auto alias = TSQLAliasObjectAlias::Create(Context());
            alias->SetAlias(TastTokenIdentifier::Create(Context(), AAlias, false));
            source->SetAlias(std::move(alias));
        }
        return source;
    }
    // The join kind and condition sit on the right-hand source, not on a node between the two. In
    // "A Inner Join B On C" they both belong to B, and A knows nothing of the join.
    template <class TKind = TSQLJoinKindInner>
    std::unique_ptr<TSQLFromObject> Joined(const char* AName,
                                           std::unique_ptr<TSQLExpressionItem> AOn) {
        auto source = Table(AName);
        source->SetJoinKind(TKind::Create(Context()));
        source->SetJoinOn(std::move(AOn));
        return source;
    }
    std::unique_ptr<TSQLFromClause> Group(std::vector<std::unique_ptr<TSQLFromSource>> AItems) {
        auto group = TSQLFromClause::Create(Context());
        for (auto& item : AItems)
            group->Add(std::move(item));
        return group;
    }
    // Takes sources of different classes in one call. They are pushed one at a time because a
    // braced list would need to copy the unique pointers; the finished vector then selects the
    // overload above.
    template <class... T>
    std::unique_ptr<TSQLFromClause> Group(std::unique_ptr<T>... AItems) {
        std::vector<std::unique_ptr<TSQLFromSource>> items;
        (items.push_back(std::move(AItems)), ...);
        return Group(std::move(items));
    }
    // Returns the text a source puts before a column. The flag reports whether the source claims
    // to have written one, so "nothing to write" can be told from an empty text.
    QString Prefix(TSQLFromSource* ASource, bool* AWritten = nullptr) {
        Builder()->BeginBuild();
        const bool written = ASource->BuildColumnPrefix(Builder(), Builder()->MainQueryFormat());
        Builder()->EndBuild();
        if (AWritten)
            *AWritten = written;
        return Builder()->Result();
    }
    // Gives a condition with two operands, as opposed to the single identifier used in the simple
    // joins.
    std::unique_ptr<TSQLExpressionItem> AndOf(const char* A, const char* B) {
        auto conjunction = TSQLExpressionAnd::Create(Context());
        conjunction->Add(Id(A));
        conjunction->Add(Id(B));
        return conjunction;
    }
};

TEST_F(FromSourcesTest, InnerJoinWritesItsKeywordsByTheBuilderMode) {
    auto from = Group(Table("A"), Joined("B", Id("C")));
    ExpectTextAndCopies(from.get(), "A Inner Join B On C");
    // Lets the builder leave out "Inner", but the dialect has the last word: once it calls the
    // keyword mandatory, it is written again under the same builder setting.
    Builder()->SetInnerKeywordInLinks(skSkipIfPossible);
    EXPECT_EQ(Text(from.get()), "A Join B On C");
    Provider()->InnerMandatory = true;
    EXPECT_EQ(Text(from.get()), "A Inner Join B On C");
}

TEST_F(FromSourcesTest, JoinTreesOfEveryShape) {
    auto nested = Group(Table("B"), Joined<TSQLJoinKindLeft>("C", Id("x")));
    // A nested group carries a join kind like a single table and is written in brackets when it is
    // joined.
    nested->SetJoinKind(TSQLJoinKindCross::Create(Context()));
    auto exceptionJoin = Joined<TSQLJoinKindLeft>("B", Id("x"));
    // The cast holds because the line above asked for exactly this kind. The flag puts "Exception"
    // between "Left" and "Join".
    static_cast<TSQLJoinKindLeft*>(exceptionJoin->JoinKind())->Exception = true;

    std::vector<std::pair<const char*, std::unique_ptr<TSQLFromClause>>> cases;
    // A source without a join kind follows the previous one after a comma.
    cases.emplace_back("A, B t", Group(Table("A"), Table("B", "t")));
    cases.emplace_back("A Cross Join (B Left Join C On x)", Group(Table("A"), std::move(nested)));
    cases.emplace_back("A Left Exception Join B On x", Group(Table("A"), std::move(exceptionJoin)));
    cases.emplace_back("A Full Join B On x And y",
                       Group(Table("A"), Joined<TSQLJoinKindFull>("B", AndOf("x", "y"))));
    for (const auto& [expected, from] : cases) {
        SCOPED_TRACE(expected);
        ExpectTextAndCopies(from.get(), QString::fromLatin1(expected));
    }
}

TEST_F(FromSourcesTest, ComplexJoinConditionIsBracketedOnlyWhereTheDialectWantsIt) {
    auto from = Group(Table("A"), Joined("B", AndOf("x", "y")));
    EXPECT_EQ(Text(from.get()), "A Inner Join B On x And y");
    Provider()->BracketsInComplexJoin = true;
    EXPECT_EQ(Text(from.get()), "A Inner Join B On (x And y)");
    // With the setting still on, a condition of one identifier gets no brackets; only the compound
    // one does.
    auto simple = Group(Table("A"), Joined("B", Id("x")));
    EXPECT_EQ(Text(simple.get()), "A Inner Join B On x");
}

TEST_F(FromSourcesTest, CommaBeforeNewLineStartsTheLine) {
    TSQLBuilderPiped builder;
    // Puts the comma at the start of the second source's line, so the first line is a bare "A".
    builder.MainQueryFormat()->FromClauseFormat()->SetNewLineBeforeComma(true);
    auto from = Group(Table("A"), Table("B"));
    EXPECT_EQ(Lines(from->SimpleSQL(&builder)), QStringList({"A", ", B"}));
}

TEST_F(FromSourcesTest, ColumnPrefixesOfEachSource) {
    bool written = false;
    auto aliased = Table("T", "t");
    // The alias hides the table name, so "t" is the prefix and not "T".
    EXPECT_EQ(Prefix(aliased.get()), "t");
    auto plain = Table("T");
    // A link cannot stand in the prefix. It is written after the column by BuildColumnSuffix, so
    // the prefix stays "T" and the suffix is "@link".
    plain->FromObj()->SetDBLink(Obj({"link"}));
    EXPECT_EQ(Prefix(plain.get()), "T");
    Builder()->BeginBuild();
    plain->BuildColumnSuffix(Builder(), Builder()->MainQueryFormat());
    Builder()->EndBuild();
    EXPECT_EQ(Builder()->Result(), "@link");

    // Neither a sub-query nor a function without an alias has a name to put before a column. Both
    // return false and write nothing.
    auto derived = TSQLFromQuery::Create(Context());
    derived->SetSubQuery(TSQLSubSelectStatement::Create(Context()));
    EXPECT_EQ(Prefix(derived.get(), &written), "");
    EXPECT_FALSE(written);

    auto function = TSQLFromFunction::Create(Context());
    function->SetName(Obj({"f"}));
    EXPECT_EQ(Prefix(function.get(), &written), "");
    EXPECT_FALSE(written);
}

TEST_F(FromSourcesTest, SourcesWriteThemselvesWithAliasAndColumnNames) {
    auto withColumns = Table("T", "t");
    withColumns->SetColumnNamesList(TastAliasExpressionsList::Create(Context()));
    for (const char* name : {"a", "b"}) {
        auto alias = TSQLAliasExpression::Create(Context());
        alias->SetAlias(TastTokenIdentifier::Create(Context(), name, false));
        withColumns->ColumnNamesList()->Add(std::move(alias));
    }
    // The column names follow the alias directly, without a space before the bracket.
    ExpectTextAndCopies(withColumns.get(), "T t(a, b)");

    auto function = TSQLFromFunction::Create(Context());
    function->SetName(Obj({"s", "f"}));
    ExpectTextAndCopies(function.get(), "s.f()");
    // Decides only how a call without arguments looks: "s.f" instead of "s.f()". The arguments
    // added below bring the brackets back although the setting is still off.
    Provider()->EmptyBracketsInStoredProcs = false;
    EXPECT_EQ(Text(function.get()), "s.f");
    function->SetParams(TSQLExpressionsList::Create(Context()));
    function->Params()->Add(Num("1"));
    function->Params()->Add(Num("2"));
    ExpectTextAndCopies(function.get(), "s.f(1, 2)");
    // Gives the function's name alone, even though arguments are present by now.
    EXPECT_EQ(function->GetFunctionNameExpression(Builder()), "s.f");

    // A node list source writes its nodes as they are, with neither brackets nor alias.
    auto nodes = TSQLFromNodesList::Create(Context());
    nodes->SetItems(TastNodeWithList::Create(Context()));
    nodes->Items()->Keyword("Dual");
    ExpectTextAndCopies(nodes.get(), "Dual");

    auto derived = TSQLFromQuery::Create(Context());
    auto statement = TSQLSubSelectStatement::Create(Context());
    auto block = TSQLSubQuerySelectExpression::Create(Context());
    block->SetSelectItems(TSQLSelectItems::Create(Context()));
    block->SelectItems()->Add(TSQLSelectItemAllColumns::Create(Context()));
    statement->Add(std::move(block));
    derived->SetSubQuery(std::move(statement));
    auto alias = TSQLAliasObjectAlias::Create(Context());
    alias->SetAlias(TastTokenIdentifier::Create(Context(), "d", false));
    derived->SetAlias(std::move(alias));
    ExpectTextAndCopies(derived.get(), "(Select *) d");
    // Without the alias, in contrast to the full text "(Select *) d".
    EXPECT_EQ(derived->GetSimpleExpression(Builder()), "(Select *)");
}

// A call written as its name alone keeps that form where the provider would add empty
// brackets, in copies too; arguments are always written in brackets.
TEST_F(FromSourcesTest, ACallWrittenWithoutBracketsStaysSo) {
    auto function = TSQLFromFunction::Create(Context());
    function->SetName(Obj({"coll"}));
    function->WithoutBrackets = true;
    ExpectTextAndCopies(function.get(), "coll");
    // An empty argument list counts as no arguments, so the form without brackets stays; the first
    // real argument overrides it.
    function->SetParams(TSQLExpressionsList::Create(Context()));
    ExpectTextAndCopies(function.get(), "coll");
    function->Params()->Add(Num("1"));
    ExpectTextAndCopies(function.get(), "coll(1)");
}

TEST_F(FromSourcesTest, GroupsOwnTheirItemsAndCloneThemDeeply) {
    auto from = Group(Table("A"), Table("B"), Table("C"));
    TSQLFromSource* b = from->GetItems(1);
    EXPECT_EQ(from->IndexOf(b), 1);
    // Extract hands the source to the caller without destroying it, so the raw pointer b stays
    // valid. A second try finds nothing and returns null.
    std::unique_ptr<TSQLFromSource> extracted = from->Extract(b);
    EXPECT_EQ(extracted.get(), b);
    EXPECT_EQ(from->Count(), 2);
    EXPECT_EQ(from->Extract(b), nullptr);
    from->Delete(0);
    EXPECT_EQ(Text(from.get()), "C");
    // An index past the end throws instead of returning null.
    EXPECT_THROW(from->GetItems(5), EqvListError);

    // Goes to the end, so the order is now "C", "B" and index 1 below is the table "B".
    from->Add(std::move(extracted));
    TastNodeBaseList children;
    from->GetMyChildren(children);
    EXPECT_EQ(children.size(), 2u);

    auto copy = from->Clone(Context());
    EXPECT_NE(copy->GetItems(0), from->GetItems(0));
    // The copied name must refer to the copied source. A pointer taken over unchanged would lead
    // back into the original tree and dangle once that is gone.
    auto* copiedTable = static_cast<TSQLFromObject*>(copy->GetItems(1));
    EXPECT_EQ(copiedTable->FromObj()->Datasource, copiedTable);

    // Assigning a group from its own item keeps the item's content.
    auto nested = Group(Group(Table("X"), Table("Y")));
    // The argument is owned by the group being overwritten. Its content has to be taken before the
    // old items are released, or it would be read after its destruction. The inner group's two
    // tables then stand directly in the outer group.
    nested->Assign(nested->GetItems(0));
    EXPECT_EQ(Text(nested.get()), "X, Y");
}

TEST_F(FromSourcesTest, BoundObjectsLastAsLongAsTheContainerHoldsThem) {
    TqvMetadataContainer container(Context());
    Context()->SetMetadataContainer(&container);
    auto table = TqvMetadataTable::Create(&container, Context());
    table->SetName(TastTokenIdentifier::Create(Context(), "Orders", false).get());
    // Taken before the move, since the container owns the table from the next line on and the
    // local pointer is empty.
    TqvMetadataObject* object = table.get();
    container.Add(std::move(table));

    auto source = Table("Orders");
    source->SetMetadataObject(object);
    EXPECT_EQ(source->MetadataObject(), object);
    // The alternative name replaces the written one in the source's text and in its column prefix,
    // as long as the builder allows alternative names.
    object->SetAltName("Bestellungen");
    EXPECT_EQ(Text(source.get()), "Bestellungen");
    EXPECT_EQ(Prefix(source.get()), "Bestellungen");
    Builder()->SetUseAltNames(false);
    EXPECT_EQ(Text(source.get()), "Orders");
    // A copy in the same context keeps the binding, while one in another context starts unbound.
    EXPECT_EQ(source->Clone(Context())->MetadataObject(), object);
    EXPECT_EQ(source->Clone(OtherContext())->MetadataObject(), nullptr);

    // Removal must reset the source's pointer, as the source does not keep the object alive.
    container.Remove(object);
    EXPECT_EQ(source->MetadataObject(), nullptr);
    // Alternative names are on again and the source still writes "Orders", because the object that
    // held the other name is gone.
    Builder()->SetUseAltNames(true);
    EXPECT_EQ(Text(source.get()), "Orders");
    Context()->SetMetadataContainer(nullptr);
}

TEST_F(FromSourcesTest, CopiesCarryTheOutputFieldsWithinTheContextOnly) {
    // Lists are made when first asked for: a copy between sources that never asked
    // for theirs, and one onto a source that did, answer as copies of real lists.
    auto filled = Table("Orders");
    filled->FieldsList()->AddField(TastTokenIdentifier::Create(Context(), "id", false).get());
    filled->FieldsList()->AddField(TastTokenIdentifier::Create(Context(), "total", false).get());
    auto empty = Table("Items");

    EXPECT_EQ(filled->Clone(Context())->FieldsList()->Count(), 2);
    // Across contexts the fields are not carried over; the copy answers with an empty list, not
    // with null.
    EXPECT_EQ(filled->Clone(OtherContext())->FieldsList()->Count(), 0);
    EXPECT_EQ(empty->Clone(Context())->FieldsList()->Count(), 0);

    auto target = Table("Target");
    target->Assign(filled.get());
    ASSERT_EQ(target->FieldsList()->Count(), 2);
    EXPECT_NE(target->FieldsList(), filled->FieldsList());
    // Copying from a source whose list was never made must empty the target. Keeping the two
    // earlier fields would be wrong.
    target->Assign(empty.get());
    EXPECT_EQ(target->FieldsList()->Count(), 0);

    auto other = TSQLFromObject::Create(OtherContext());
    other->FieldsList()->AddField(TastTokenIdentifier::Create(OtherContext(), "x", false).get());
    // The field "x" goes as well, although none of the source's fields come in its place.
    other->Assign(filled.get());
    EXPECT_EQ(other->FieldsList()->Count(), 0);
}

TEST_F(FromSourcesTest, ACopySharesTheFieldsUntilItChangesItsOwn) {
    auto original = Table("Orders");
    // The original's list, held by address. The checks below compare against it to tell sharing
    // from copying.
    TqvMetadataFieldsList* fields = original->FieldsList();
    fields->AddField(TastTokenIdentifier::Create(Context(), "id", false).get());
    fields->AddField(TastTokenIdentifier::Create(Context(), "total", false).get());
    const TqvMetadataField* id = fields->GetItems(0);

    // Reading a copy's fields copies none.
    std::unique_ptr<TSQLFromObject> copy = original->Clone(Context());
    // A copy made from a copy shares the same list, so sharing does not end after one step.
    std::unique_ptr<TSQLFromObject> copyOfCopy = copy->Clone(Context());
    EXPECT_EQ(copy->ReadFieldsList(), fields);
    EXPECT_EQ(copyOfCopy->ReadFieldsList(), fields);

    // A copy asked for a list it may change gets its own, with the same fields; the
    // original keeps its list and its fields.
    TqvMetadataFieldsList* own = copy->FieldsList();
    EXPECT_NE(own, fields);
    ASSERT_EQ(own->Count(), 2);
    EXPECT_EQ(own->GetItems(1)->NameStr(), "total");
    own->Delete(0);
    // The separation happens once: a second request returns the same list, with the deletion still
    // in place.
    EXPECT_EQ(copy->FieldsList(), own);
    EXPECT_EQ(original->FieldsList(), fields);
    ASSERT_EQ(fields->Count(), 2);
    // Address equality shows that the original kept its very field, not merely one of the same
    // name.
    EXPECT_EQ(fields->GetItems(0), id);
    EXPECT_EQ(copyOfCopy->ReadFieldsList()->Count(), 2);

    // Fields calculated anew in a copy (here none: the table is unknown and nobody asks
    // the server) leave the shared list alone, and so does a copy that outlives the
    // original.
    TqvMetadataContainer container(Context());
    container.SetWorkOffline(true);
    Context()->SetMetadataContainer(&container);
    // The empty arguments mean that no with items and no other sources take part. The result is an
    // empty list for this copy alone, and the original still has its two fields.
    copyOfCopy->CalcFieldsList(TSQLWithClauseItemsList(), TSQLFromSourcesList(), nullptr);
    Context()->SetMetadataContainer(nullptr);
    EXPECT_EQ(copyOfCopy->ReadFieldsList()->Count(), 0);
    EXPECT_EQ(fields->Count(), 2);
    std::unique_ptr<TSQLFromObject> survivor = original->Clone(Context());
    // The shared list must live as long as a source uses it, so destroying the source that created
    // it may not free it.
    original.reset();
    EXPECT_EQ(survivor->ReadFieldsList()->Count(), 2);
    EXPECT_EQ(survivor->FieldsList()->GetItems(1)->NameStr(), "total");

    // A source that has a list of its own takes a copy's fields into that list.
    auto target = Table("Target");
    TqvMetadataFieldsList* targetFields = target->FieldsList();
    target->Assign(survivor.get());
    // A pointer handed out by FieldsList stays valid through Assign, because the existing list is
    // refilled and not replaced.
    EXPECT_EQ(target->FieldsList(), targetFields);
    EXPECT_EQ(targetFields->Count(), 2);
}

namespace {

// The fields a source offers, one "name type(size) [not null] @object" each, with the
// object the field's statistics name.
QString SourceFieldsText(const TSQLFromSource* ASource) {
    QStringList texts;
    const TqvMetadataFieldsList* fields = ASource->ReadFieldsList();
    for (int i = 0; i < fields->Count(); ++i) {
        const TqvMetadataField* field = fields->GetItems(i);
        // An unknown type leaves its place empty and the size 0, so a field "id" reads "id (0)".
        QString text = QStringLiteral("%1 %2(%3)")
                           .arg(field->NameStr(), field->FieldTypeName())
                           .arg(field->Size());
        if (!field->Nullable())
            text += QStringLiteral(" not null");
        const TqvStatsColumns* columns = field->UsedDatabaseObjectColumns();
        // The object is named only if the field goes back to exactly one column; otherwise the
        // text has no "@" part.
        if (columns && columns->Count() == 1)
            text += QStringLiteral(" @") + columns->GetItems(0)->ObjectName()->QualifiedName();
        texts << text;
    }
    return texts.join(QStringLiteral(", "));
}

// Each field's statistics refer to the object's own field at the same index.
bool RefersToOwnFields(const TSQLFromSource* ASource, const TqvMetadataObject* AObject) {
    const TqvMetadataFieldsList* fields = ASource->ReadFieldsList();
    // Equal counts are settled first, which keeps the index valid for both lists in the loop
    // below.
    if (fields->Count() != AObject->GetFields()->Count())
        return false;
    for (int i = 0; i < fields->Count(); ++i) {
        const TqvStatsColumns* columns = fields->GetItems(i)->UsedDatabaseObjectColumns();
        // Compares addresses, since the text of a field could look right while its statistics
        // still point to a field that was replaced.
        if (!columns || columns->Count() != 1 ||
            columns->GetItems(0)->MetadataField() != AObject->GetFields()->GetItems(i))
            return false;
    }
    return true;
}

} // namespace

TEST_F(FromSourcesTest, SourcesOfOneObjectShareItsFieldsUntilTheyChange) {
    TqvMetadataContainer container(Context());
    container.SetWorkOffline(true);
    Context()->SetMetadataContainer(&container);
    auto table = TqvMetadataTable::Create(&container, Context());
    table->SetName(TastTokenIdentifier::Create(Context(), "Orders", false).get());
    TqvMetadataObject* object = table.get();
    container.Add(std::move(table));
    // The object's own list. The changes below edit it directly, without going through any source.
    TqvMetadataFieldsList* objectFields = object->GetFields();
    objectFields->AddField(TastTokenIdentifier::Create(Context(), "id", false).get());
    objectFields->AddField(TastTokenIdentifier::Create(Context(), "total", false).get());

    auto first = Table("Orders");
    auto second = Table("Orders");
    const auto identifier = [this](const char* AName) {
        return TastTokenIdentifier::Create(Context(), AName, false);
    };
    // Binds the source again and calculates, as each check needs both. The empty lists and the
    // null leave the bound object as the only origin of the fields.
    auto calc = [&](TSQLFromSource* ASource) {
        ASource->SetMetadataObject(object);
        ASource->CalcFieldsList(TSQLWithClauseItemsList(), TSQLFromSourcesList(), nullptr);
    };
    calc(first.get());
    calc(second.get());
    EXPECT_EQ(SourceFieldsText(first.get()), "id (0) @Orders, total (0) @Orders");
    EXPECT_TRUE(RefersToOwnFields(first.get(), object));
    // Two sources of one unchanged object get the same list, not two equal ones.
    EXPECT_EQ(first->ReadFieldsList(), second->ReadFieldsList());

    // Every change of the object's fields or names is seen by the next calculation,
    // also one that sends no notice or is made while notices are off.
    struct TChange {
        const char* Name;
        std::function<void()> Change;
        const char* Expected;
    };
    // The changes build on each other, so their order matters and each expected text includes the
    // earlier ones. After "removed field" the indexes shift: "total" is at 0 and "note" at 1,
    // which is why the next change renames index 1.
    const std::vector<TChange> changes{
        {"renamed field", [&] { objectFields->GetItems(0)->SetNameToken(identifier("key").get()); },
         "key (0) @Orders, total (0) @Orders"},
        {"type and size",
         [&] {
             objectFields->GetItems(1)->SetFieldTypeName("NUMERIC");
             objectFields->GetItems(1)->SetSize(12);
         },
         "key (0) @Orders, total NUMERIC(12) @Orders"},
        {"flag", [&] { objectFields->GetItems(0)->SetNullable(false); },
         "key (0) not null @Orders, total NUMERIC(12) @Orders"},
        {"added field",
         [&] {
             objectFields->AddField(TastTokenIdentifier::Create(Context(), "note", false).get());
         },
         "key (0) not null @Orders, total NUMERIC(12) @Orders, note (0) @Orders"},
        {"removed field", [&] { objectFields->Delete(0); },
         "total NUMERIC(12) @Orders, note (0) @Orders"},
        {"renamed without notices",
         [&] {
             TqvMetadataField* field = objectFields->GetItems(1);
             field->SetDoNotNotify(true);
             field->SetNameToken(identifier("remark").get());
             field->SetDoNotNotify(false);
         },
         "total NUMERIC(12) @Orders, remark (0) @Orders"},
        {"renamed object", [&] { object->SetName(identifier("Sales").get()); },
         "total NUMERIC(12) @Sales, remark (0) @Sales"},
    };
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.Name);
        const TqvMetadataFieldsList* before = first->ReadFieldsList();
        // A calculation without a change in between must return the very same list. This also
        // makes sure that the new list found later comes from the change and not from calculating
        // again.
        calc(first.get());
        EXPECT_EQ(first->ReadFieldsList(), before) << "nothing changed yet";
        change.Change();
        calc(first.get());
        EXPECT_EQ(SourceFieldsText(first.get()), change.Expected);
        // The statistics must follow the object's present fields, also after one was added or
        // removed and the indexes moved.
        EXPECT_TRUE(RefersToOwnFields(first.get(), object));
        EXPECT_NE(first->ReadFieldsList(), before);
    }
    // The source calculated before the changes keeps what it had.
    EXPECT_EQ(SourceFieldsText(second.get()), "id (0) @Orders, total (0) @Orders");

    // A source asked for a list it may change gets one of its own; the others keep
    // sharing theirs, and the source's own list is filled in place from then on.
    calc(second.get());
    // From here the second source no longer shares. Deleting from its list leaves the first
    // source's two fields alone.
    TqvMetadataFieldsList* own = second->FieldsList();
    EXPECT_NE(own, first->ReadFieldsList());
    own->Delete(0);
    EXPECT_EQ(first->ReadFieldsList()->Count(), 2);
    calc(second.get());
    // The calculation refills the source's own list in place and brings the deleted field back, so
    // both sources show the same text from different lists.
    EXPECT_EQ(second->FieldsList(), own);
    EXPECT_EQ(SourceFieldsText(second.get()), SourceFieldsText(first.get()));
    Context()->SetMetadataContainer(nullptr);
}
