// The popup menus of a datasource's box and its menu of linked objects.

#include "model/datasource.h"

#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/control_interfaces.h"
#include "model/datasource_group.h"
#include "model/datasource_object.h"
#include "model/datasource_query.h"
#include "model/edit_messages.h"
#include "model/link.h"
#include "model/popup_menu_builder.h"
#include "model/query_builder_editing.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/format.h"

#include <algorithm>

// ---- the menus ----

void TqvDatasource::AddLinkItems(IqvMenuItem* AParent) {
    IqvQueryBuilder* queryBuilder = QueryBuilder();
    // Both items work on the field that has the focus in this box. Without one, nothing is added,
    // not even the separator that closes the group.
    TqvMetadataField* field = qvEditingServices(queryBuilder).FocusedField(this);
    if (!field)
        return;
    TSQLBuilderFast* builder = SQLContext()->SQLBuilderExpression();
    const QString fieldName = field->Name()->SimpleSQL(builder);
    queryBuilder->AddPopupMenuItem(AParent, qvAstMessage(kqvQBStartLink, {fieldName}),
                                   TqvMenuClickEvent(this, &TqvDatasource::StartLinkClick), {},
                                   nullptr);
    TqvUnionSubQuery* part = ParentUnionSubQuery();
    // The second item needs a link start kept by the union part, and it must lie in another
    // datasource. With a start at o.customer_id and the focus on id here, the caption gets
    // "o.customer_id" and "id"; in the box of o itself the item is left out.
    if (part->StartFieldLinkDataSource() && part->StartFieldLinkField() &&
        part->StartFieldLinkDataSource() != this) {
        const QString from = part->StartFieldLinkDataSource()->NameInQuery() + QLatin1Char('.') +
                             part->StartFieldLinkField()->Name()->SimpleSQL(builder);
        queryBuilder->AddPopupMenuItem(
            AParent, qvAstMessage(kqvQBCreateLinkFrom, {from, fieldName}),
            TqvMenuClickEvent(this, &TqvDatasource::CreateLinkClick), {}, nullptr);
    }
    queryBuilder->AddPopupMenuSeparator(AParent, {});
}

// The events are bound to the clicked datasource, but their handlers read the selection from the
// union part when they run, so they act on whatever is selected at that moment.
QObject* TqvDatasource::GetSelectionPopupMenu(QObject* AForControl) {
    TqvPopupMenuBuilder menu(QueryBuilder());
    menu.Add(kqvWrapDerivedTable, TqvMenuClickEvent(this, &TqvDatasource::WrapClick), true);
    menu.Add(kqvQBDeleteSelectedObjects,
             TqvMenuClickEvent(this, &TqvDatasource::DeleteSelectedClick), true);
    menu.AddSeparator();
    menu.Add(kqvQBHideUnusedFields,
             TqvMenuClickEvent(this, &TqvDatasource::HideSelectedUnusedFieldsClick), true);
    menu.Add(kqvQBShowUnusedFields,
             TqvMenuClickEvent(this, &TqvDatasource::ShowSelectedUnusedFieldsClick), true);
    menu.Add(kqvQBAftofitObjectsHeight,
             TqvMenuClickEvent(this, &TqvDatasource::AutofitSelectedHeightClick), true);
    return menu.Finish(this, AForControl);
}

QObject* TqvDatasource::GetPopupMenu(QObject* AForControl) {
    TqvUnionSubQuery* part = ParentUnionSubQuery();
    // The clicked box must itself belong to a selection of at least two to get the shared menu. A
    // click on an unselected box, or on the sole selected one, gets the menu of that single
    // datasource.
    if (part->IsDataSourceSelected(this) && part->DataSourcesSelection().size() > 1)
        return GetSelectionPopupMenu(AForControl);
    IqvQueryBuilder* queryBuilder = QueryBuilder();
    IqvQueryBuilderEditing& services = qvEditingServices(queryBuilder);
    TqvPopupMenuBuilder menu(queryBuilder);
    auto addProperties = [&] {
        queryBuilder->AddPopupMenuItem(
            nullptr, qvAstMessage(kqvQBEdit),
            TqvMenuClickEvent(static_cast<TqvQueryBuilderControlOwner*>(this),
                              &TqvQueryBuilderControlOwner::EditPropsHandler),
            {.Default = true}, nullptr);
    };
    auto addLinkedObjects = [&] {
        IqvMenuItem* linked = queryBuilder->AddPopupMenuItem(
            nullptr, qvAstMessage(kqvQBAddLinkedObject), TqvMenuClickEvent(),
            {.Enabled = MetadataObject() != nullptr}, nullptr);
        if (MetadataObject())
            FillLinkedObjectsPopupMenu(linked);
    };
    const TqvMenuClickEvent checkAll(this, &TqvDatasource::CheckAllClick);
    const TqvMenuClickEvent uncheckAll(this, &TqvDatasource::UncheckAllClick);
    const TqvMenuClickEvent remove(this, &TqvDatasource::RemoveClick);
    const TqvMenuClickEvent autofit(this, &TqvDatasource::AutofitHeightClick);
    const TqvMenuClickEvent wrap(this, &TqvDatasource::WrapClick);
    // The variant follows the runtime type: a database object or CTE reference here, a derived
    // table further down, the remaining kinds last. The first two branches return by themselves,
    // so a new shared item has to be added in three places.
    if (auto* object = dynamic_cast<TqvDataSourceObject*>(this)) {
        // The tick means that the filter is showing, hence the negation; FilterFieldsClick flips
        // the same flag.
        queryBuilder->AddPopupMenuItem(nullptr, qvAstMessage(kqvQBFilterFieldsByName),
                                       TqvMenuClickEvent(this, &TqvDatasource::FilterFieldsClick),
                                       {.Checked = !services.FilterCollapsed(this)}, nullptr);
        queryBuilder->AddPopupMenuItem(
            nullptr, qvAstMessage(kqvQBHideUnusedFields),
            TqvMenuClickEvent(this, &TqvDatasource::HideUnusedFieldsClick),
            {.Checked = services.HideUnusedFields(this)}, nullptr);
        menu.Add(kqvQBCheckAll, checkAll, true);
        menu.Add(kqvQBUncheckAll, uncheckAll, true);
        menu.Add(kqvWrapDerivedTable, wrap, true);
        menu.AddSeparator();
        AddLinkItems(nullptr);
        menu.Add(kqvQBRemove, remove, true);
        // The item exists once the reference is bound to its CTE. Its event goes to the CTE's
        // sub-query, not to this datasource.
        if (TqvSubQuery* cte = object->SubQueryCTE())
            menu.Add(kqvQBDeleteCTE, TqvMenuClickEvent(cte, &TqvSubQuery::DeleteCTEClick), true);
        addLinkedObjects();
        addProperties();
        menu.Add(kqvQBAftofitHeight, autofit, true);
        return menu.Finish(this, AForControl);
    }
    menu.Add(kqvQBCheckAll, checkAll, true);
    menu.Add(kqvQBUncheckAll, uncheckAll, true);
    menu.AddSeparator();
    AddLinkItems(nullptr);
    if (auto* derived = dynamic_cast<TqvDatasourceQuery*>(this)) {
        menu.Add(kqvQBSwitchToDerivedTable,
                 TqvMenuClickEvent(derived, &TqvDatasourceQuery::SwitchToSubqueryTabClick), true);
        menu.Add(kqvWrapDerivedTable, wrap, true);
        menu.Add(kqvQBRemove, remove, true);
        addProperties();
        menu.Add(kqvQBAftofitHeight, autofit, true);
        return menu.Finish(this, AForControl);
    }
    menu.Add(kqvQBRemove, remove, true);
    addProperties();
    menu.Add(kqvQBAftofitHeight, autofit, true);
    addLinkedObjects();
    return menu.Finish(this, AForControl);
}

// ---- the commands ----

void TqvDatasource::CheckAllClick(IqvMenuItem*) {
    CheckAllFields();
}

void TqvDatasource::UncheckAllClick(IqvMenuItem*) {
    UncheckAllFields();
}

void TqvDatasource::RemoveClick(IqvMenuItem*) {
    // Free ends this datasource's life, so no statement that uses it may follow.
    Free();
}

void TqvDatasource::AutofitHeightClick(IqvMenuItem*) {
    if (IqvDatasourceControl* box = IDSControl())
        box->TuneHeight();
}

void TqvDatasource::WrapClick(IqvMenuItem*) {
    TqvUnionSubQuery* part = ParentUnionSubQuery();
    // This handler serves both menus. With this datasource unselected, or alone in the selection,
    // it wraps just this one.
    if (!part->IsDataSourceSelected(this) || part->DataSourcesSelection().size() < 2) {
        // A single datasource becomes a derived table selecting from it.
        part->ConvertDatasourceToDerivedTable(this);
        return;
    }
    // The selected datasources move together into one derived table placed where the
    // top left of their boxes was.
    TqvDatasourcesList selection = part->DataSourcesSelection();
    // The minimum is taken on each axis by itself, so the corner need not belong to one box: boxes
    // at (40, 90) and (120, 20) give (40, 20). The size check above guarantees that first() has an
    // element.
    QPoint position(selection.first()->Left(), selection.first()->Top());
    for (TqvDatasource* datasource : selection)
        position = QPoint(std::min(position.x(), datasource->Left()),
                          std::min(position.y(), datasource->Top()));
    part->WrapInSubQuery(selection, QString(), position);
}

void TqvDatasource::StartLinkClick(IqvMenuItem*) {
    // The focus is read again at click time, since it may differ from the one the menu was built
    // with. Without a focused field the command does nothing.
    if (TqvMetadataField* field = qvEditingServices(QueryBuilder()).FocusedField(this))
        ParentUnionSubQuery()->SetStartFieldLink(this, field);
}

void TqvDatasource::CreateLinkClick(IqvMenuItem*) {
    if (TqvMetadataField* field = qvEditingServices(QueryBuilder()).FocusedField(this))
        ParentUnionSubQuery()->CreateFieldLink(this, field);
}

void TqvDatasource::FilterFieldsClick(IqvMenuItem*) {
    IqvQueryBuilderEditing& services = qvEditingServices(QueryBuilder());
    services.SetFilterCollapsed(this, !services.FilterCollapsed(this));
}

void TqvDatasource::HideUnusedFieldsClick(IqvMenuItem*) {
    IqvQueryBuilderEditing& services = qvEditingServices(QueryBuilder());
    services.SetHideUnusedFields(this, !services.HideUnusedFields(this));
}

void TqvDatasource::DeleteSelectedClick(IqvMenuItem*) {
    // The menu with this command appears for a datasource inside the selection, so this one is
    // among those to be deleted and must not be used after the call.
    ParentUnionSubQuery()->DeleteSelectionDataSources();
}

void TqvDatasource::HideSelectedUnusedFieldsClick(IqvMenuItem*) {
    // The value is set, not flipped, so boxes with mixed states end up alike.
    // HideUnusedFieldsClick, for one box, flips it instead.
    for (TqvDatasource* datasource : ParentUnionSubQuery()->DataSourcesSelection())
        qvEditingServices(QueryBuilder()).SetHideUnusedFields(datasource, true);
}

void TqvDatasource::ShowSelectedUnusedFieldsClick(IqvMenuItem*) {
    for (TqvDatasource* datasource : ParentUnionSubQuery()->DataSourcesSelection())
        qvEditingServices(QueryBuilder()).SetHideUnusedFields(datasource, false);
}

void TqvDatasource::AutofitSelectedHeightClick(IqvMenuItem*) {
    for (TqvDatasource* datasource : ParentUnionSubQuery()->DataSourcesSelection())
        if (IqvDatasourceControl* box = datasource->IDSControl())
            box->TuneHeight();
}

// ---- linked objects ----

namespace {

// The result borrows its pointers from AList, so it must not outlive the list or a change of its
// items.
QList<const TSQLQualifiedName*> NamesOf(const TqvMetadataQualifiedNamesList* AList) {
    QList<const TSQLQualifiedName*> names;
    for (int i = 0; i < AList->Count(); ++i)
        names.append(AList->GetItems(i));
    return names;
}

QString TextOf(const TSQLQualifiedName* AName) {
    return AName->QualifiedName();
}

// The same text serves as caption and as sort key, so the menu is ordered by what the user reads.
QString FullNameText(TqvMetadataObject* AObject, TqvBaseSQLContext* AContext) {
    TSQLBuilderFast* builder = AContext->SQLBuilderMetadata();
    std::unique_ptr<TSQLQualifiedName> name =
        AObject->GetNameAsObject(true, true, true, builder->ObjectPrefixSkipping());
    return name->SimpleSQL(builder);
}

struct TLinkedObject {
    TqvMetadataObject* Object = nullptr;
    QList<TqvMetadataRelation*> Relations;
};

} // namespace

void TqvDatasource::FillLinkedObjectsPopupMenu(IqvMenuItem* AParentMenuItem) {
    // Works in two passes: the links of this datasource are first sorted into two lists of used
    // relations, which supply the ticks, then the object's referenced and referencing relations
    // each become a section of items.
    TqvMetadataObject* object = MetadataObject();
    IqvQueryBuilder* queryBuilder = QueryBuilder();
    TqvBaseSQLContext* context = SQLContext();
    if (!object)
        return;
    // Relations already used by links of this datasource, by side.
    QList<TqvMetadataRelation*> usedAsKey;
    QList<TqvMetadataRelation*> usedAsChild;
    TqvLinksList links;
    ParentUnionSubQuery()->FromClause()->GetLinksRecursive(links);
    for (TqvLink* link : std::as_const(links)) {
        if (link->LeftDatasource() != this && link->RightDatasource() != this)
            continue;
        TqvMetadataRelation* relation = link->MetadataRelation();
        if (!relation)
            continue;
        const TSQLQualifiedName* ownField =
            link->LeftDatasource() == this ? link->LeftField() : link->RightField();
        // The key side is judged by the first key field alone. In a relation of staff to itself
        // with key id and child manager_id, a link using id on this side goes to usedAsKey, one
        // using manager_id to usedAsChild. The test on the key object rules out a child object's
        // field that merely has the same name.
        const bool keySide =
            relation->KeyFields()->Count() > 0 && ownField &&
            context->CompareQualifiedNames(ownField, relation->KeyFields()->GetItems(0)) == 0 &&
            relation->KeyMetadataObject() == object;
        (keySide ? usedAsKey : usedAsChild).append(relation);
    }

    bool added = false;
    auto section = [&](const std::vector<TqvMetadataRelation*>& ARelations, bool AReferenced) {
        QList<TLinkedObject> objects;
        for (TqvMetadataRelation* relation : ARelations) {
            // Relations lacking fields on either side are left out, and the first() calls below
            // rely on both lists having a name.
            if (relation->KeyFields()->Count() == 0 || relation->ChildFields()->Count() == 0)
                continue;
            // In the referenced section an inverted relation offers its child object and a plain
            // one its key object; in the referencing section it is the other way round.
            const bool child = relation->Inverted() == AReferenced;
            TqvMetadataObject* offered =
                child ? relation->ChildMetadataObject() : relation->KeyMetadataObject();
            if (!offered)
                continue;
            auto found =
                std::find_if(objects.begin(), objects.end(),
                             [offered](const TLinkedObject& A) { return A.Object == offered; });
            if (found == objects.end())
                objects.append({offered, {relation}});
            else
                found->Relations.append(relation);
        }
        std::stable_sort(objects.begin(), objects.end(),
                         [context](const TLinkedObject& A, const TLinkedObject& B) {
                             return FullNameText(A.Object, context)
                                        .compare(FullNameText(B.Object, context),
                                                 Qt::CaseInsensitive) < 0;
                         });
        for (const TLinkedObject& entry : std::as_const(objects)) {
            const QString name = FullNameText(entry.Object, context);
            for (TqvMetadataRelation* relation : entry.Relations) {
                QString caption = name;
                const QList<const TSQLQualifiedName*> keys = NamesOf(relation->KeyFields());
                const QList<const TSQLQualifiedName*> children = NamesOf(relation->ChildFields());
                // A lone relation needs a field in its caption just when the names differ:
                // customer_id to customer_id leaves the bare object name, while key id and child
                // customer_id add " (id)".
                if (entry.Relations.size() == 1) {
                    bool same = keys.size() == children.size();
                    for (qsizetype i = 0; same && i < keys.size(); ++i)
                        same = TextOf(keys[i]) == TextOf(children[i]);
                    if (!same)
                        caption += QStringLiteral(" (") + TextOf(keys.first()) + QLatin1Char(')');
                } else {
                    // Several relations to one object are told apart by the field on this
                    // datasource's side, the opposite end from the offered object. If billing_id
                    // and shipping_id both refer to addresses, the captions are "addresses
                    // (billing_id)" and "addresses (shipping_id)", where the key field would give
                    // the same text twice.
                    const bool ownIsChild = AReferenced != relation->Inverted();
                    caption += QStringLiteral(" (") +
                               TextOf(ownIsChild ? children.first() : keys.first()) +
                               QLatin1Char(')');
                }
                const bool checked =
                    AReferenced ? usedAsKey.contains(relation) : usedAsChild.contains(relation);
                // The relation travels as the item's data; AddLinkedObjectHandler gets it back by
                // a cast and does nothing if that fails.
                IqvMenuItem* item = queryBuilder->AddPopupMenuItem(
                    AParentMenuItem, caption,
                    TqvMenuClickEvent(this, &TqvDatasource::AddLinkedObjectHandler),
                    {.Checked = checked}, relation);
                qvEditingServices(queryBuilder).SetMenuItemLook(item, AReferenced ? 1 : 0);
                added = true;
            }
        }
    };
    section(object->GetReferencedRelations(), true);
    queryBuilder->AddPopupMenuSeparator(AParentMenuItem, {.Enabled = false});
    section(object->GetReferencingRelations(), false);
    // The separator has already been added at this point, so the flag, not the number of items,
    // tells whether both sections stayed empty.
    if (!added)
        queryBuilder->AddPopupMenuItem(AParentMenuItem, qvAstMessage(kqvQBNoLinkedObjects),
                                       TqvMenuClickEvent(), {.Enabled = false}, nullptr);
}

bool TqvDatasource::CanAddLinks(TqvMetadataRelation* ARelation, TqvDatasource* AKeyDatasource,
                                TqvDatasource* AChildDatasource) {
    // Answers true at the first field pair that is not linked in either direction. For a relation
    // over two columns of which one is linked the result is true; with both linked, or with no
    // pairs to check, it is false.
    TqvUnionSubQuery* part = ParentUnionSubQuery();
    const QList<const TSQLQualifiedName*> keys = NamesOf(ARelation->KeyFields());
    const QList<const TSQLQualifiedName*> children = NamesOf(ARelation->ChildFields());
    // The schema keeps both lists equally long; a shorter one ends the pairs.
    const qsizetype count = std::min(keys.size(), children.size());
    for (qsizetype i = 0; i < count; ++i)
        if (!part->FindLink(AKeyDatasource, keys[i], AChildDatasource, children[i]) &&
            !part->FindLink(AChildDatasource, children[i], AKeyDatasource, keys[i]))
            return true;
    return false;
}

TqvDatasource* TqvDatasource::FindLinkedDatasource(const TqvDatasourcesList& ADatasources,
                                                   TqvMetadataRelation* ARelation,
                                                   TqvDatasource* AKeyDatasource,
                                                   TqvDatasource* AChildDatasource) {
    // The caller passes the known side and null for the other, which the candidates fill in turn.
    // A candidate counts as linked when CanAddLinks finds no missing pair, so one with half of a
    // two-column relation is passed over; the first full match wins.
    for (TqvDatasource* datasource : ADatasources) {
        const bool linked = AKeyDatasource ? !CanAddLinks(ARelation, AKeyDatasource, datasource)
                                           : !CanAddLinks(ARelation, datasource, AChildDatasource);
        if (linked)
            return datasource;
    }
    return nullptr;
}

void TqvDatasource::AddLinkedObjectHandler(IqvMenuItem* ASender) {
    auto* relation = ASender ? dynamic_cast<TqvMetadataRelation*>(ASender->Data()) : nullptr;
    if (!relation)
        return;
    IqvQueryBuilder* queryBuilder = QueryBuilder();
    IqvQueryBuilderEditing& services = qvEditingServices(queryBuilder);
    TqvUnionSubQuery* part = ParentUnionSubQuery();
    TqvMetadataObject* keyObject = relation->KeyMetadataObject();
    TqvMetadataObject* childObject = relation->ChildMetadataObject();
    // The side normally follows from which end is this datasource's object. If the relation leads
    // back to the same object, both ends match, so the tag stored with the item decides, with 1
    // for the key side.
    const bool keySide = keyObject == childObject ? services.MenuItemTag(ASender) == 1
                                                  : keyObject == MetadataObject();
    TqvMetadataObject* otherObject = keySide ? childObject : keyObject;
    if (!otherObject)
        return;
    TqvDatasourcesList candidates =
        part->FromClause()->FindDatasourcesByMetadataObject(otherObject);
    // For a relation of an object to itself this datasource can be among the candidates and would
    // otherwise be examined as its own partner.
    candidates.removeAll(this);
    TqvDatasource* other = nullptr;
    TqvDatasource* added = nullptr;
    if (!candidates.isEmpty()) {
        // A fully linked partner is focused and nothing is added, so choosing an already used
        // relation does not bring in a second copy.
        other = keySide ? FindLinkedDatasource(candidates, relation, this, nullptr)
                        : FindLinkedDatasource(candidates, relation, nullptr, this);
        if (other) {
            services.FocusDatasourceBox(other);
            return;
        }
    }
    // Reached also when the object is in FROM but not fully linked through this relation: that
    // datasource is left alone and a new one is added.
    added = part->AddObject(otherObject, nullptr);
    if (!added)
        return;
    other = added;
    TqvDatasource* keyDatasource = keySide ? this : other;
    TqvDatasource* childDatasource = keySide ? other : this;
    const QList<const TSQLQualifiedName*> keys = NamesOf(relation->KeyFields());
    const QList<const TSQLQualifiedName*> children = NamesOf(relation->ChildFields());
    // Pairs linked by now in either direction are left out, so no pair is linked twice. For
    // unequal lists the shorter one sets the number of pairs, as in CanAddLinks.
    for (qsizetype i = 0; i < std::min(keys.size(), children.size()); ++i)
        if (!part->FindLink(keyDatasource, keys[i], childDatasource, children[i]) &&
            !part->FindLink(childDatasource, children[i], keyDatasource, keys[i]))
            part->AddLink(keyDatasource, keys[i], childDatasource, children[i]);
    if (services.SelectAllFieldsByDefault())
        added->CheckAllFields();
    if (services.GenerateShortObjectAliases())
        part->AssignShortAlias(added);
    if (IqvUnionSubQueryControl* page = part->IUnionPage(); page && childDatasource->DSControl())
        page->ScrollControlIntoView(childDatasource->DSControl());
}

void TqvDatasourceQuery::SwitchToSubqueryTabClick(IqvMenuItem*) {
    SwitchToSubqueryTab();
}
