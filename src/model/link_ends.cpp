// The ends of a link: the boxes the line of a link that is not simple joins, the
// exchange of the sides, the items connected after a regrouping, and the cardinality
// of a simple link from the schema's foreign keys.

#include "model/link.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_object.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "model/datasource.h"
#include "model/datasource_group.h"
#include "platform/runtime/exceptions.h"

#include <initializer_list>
#include <utility>

// ---- the ends of a link that is not simple ----

namespace {

// The first datasource of AList that is also in AIn, or null.
TqvDatasource* FirstIn(const TqvDatasourcesList& AList, const TqvDatasourcesList& AIn) {
    // AList sets the order and AIn only filters, so for AList {A, B} and AIn {B, A} the answer is
    // A.
    for (TqvDatasource* datasource : AList)
        if (AIn.contains(datasource))
            return datasource;
    return nullptr;
}

// The first datasource of the first list that has one, or null.
TqvDatasource* FirstOfFirstFilled(std::initializer_list<const TqvDatasourcesList*> ALists) {
    for (const TqvDatasourcesList* list : ALists)
        if (!list->isEmpty())
            return list->first();
    return nullptr;
}

// Descends through the first items of nested groups to a datasource.
TqvDatasource* FirstDatasourceOf(TqvDatasourceBase* AItem) {
    // An empty group turns AItem into null, which ends the loop, and the cast below then returns
    // null as well.
    while (auto* group = dynamic_cast<TqvDatasourceGroup*>(AItem))
        AItem = group->Count() > 0 ? group->GetItems(0) : nullptr;
    return dynamic_cast<TqvDatasource*>(AItem);
}

} // namespace

// Splits the referenced datasources into those on the owner's side and the rest, then picks the
// right end from the owner's side and the left end from outside it. A simple link is left alone
// because its ends belong to the columns of its condition. Without a group or an owner the current
// ends stay as they are.
void TqvLink::ChooseLinkEnds() {
    if (fSimple || !fDatasourceGroup || !fDatasourceOwner)
        return;
    TqvDatasourceGroup* group = fDatasourceGroup;
    TqvDatasourcesList ownerSet;
    TqvDatasourcesList inner;
    TqvDatasourcesList outer;
    if (auto* ownerGroup = dynamic_cast<TqvDatasourceGroup*>(fDatasourceOwner)) {
        ownerGroup->GetDatasources(ownerSet);
        for (TqvDatasource* datasource : std::as_const(fReferencedDatasources))
            (ownerSet.contains(datasource) ? inner : outer).append(datasource);
    } else {
        for (TqvDatasource* datasource : std::as_const(fReferencedDatasources))
            if (datasource != fDatasourceOwner)
                outer.append(datasource);
        // A plain datasource that owns the link becomes its right end even when the condition does
        // not mention it, since inner then holds just the owner.
        if (auto* owner = dynamic_cast<TqvDatasource*>(fDatasourceOwner))
            inner.append(owner);
    }
    TqvDatasourcesList preceding;
    const int ownerIndex = group->IndexOf(fDatasourceOwner);
    for (int i = 0; i < ownerIndex; ++i)
        group->GetItems(i)->GetDatasources(preceding);

    // Prefer boxes that a simple join between the two sides already connects.
    TqvLinksList candidates;
    for (int i = 0; i < group->LinksCount(); ++i) {
        TqvLink* link = group->GetLink(i);
        const bool ownerToPreceding =
            ownerSet.contains(link->fLeftDatasource) && preceding.contains(link->fRightDatasource);
        const bool precedingToOwner =
            ownerSet.contains(link->fRightDatasource) && preceding.contains(link->fLeftDatasource);
        if (link->fSimple && (ownerToPreceding || precedingToOwner))
            candidates.append(link);
    }
    // Members come out in the order of ASet, once for each candidate link they end, so duplicates
    // can occur. The code below only asks for the first member or whether one is contained.
    auto endpointsIn = [&candidates](const TqvDatasourcesList& ASet) {
        TqvDatasourcesList ends;
        for (TqvDatasource* member : ASet)
            for (TqvLink* link : std::as_const(candidates))
                if (link->fLeftDatasource == member || link->fRightDatasource == member)
                    ends.append(member);
        return ends;
    };
    const TqvDatasourcesList ownerEnds = endpointsIn(ownerSet);
    const TqvDatasourcesList precedingEnds = endpointsIn(preceding);

    // A referenced box of the owner wins over one that is merely joined: with inner {C, D} and
    // ownerEnds {D, E} the right end is D, with ownerEnds {E} it is C, and only an empty inner
    // lets E through.
    TqvDatasource* right = FirstIn(inner, ownerEnds);
    if (!right)
        right = FirstOfFirstFilled({&inner, &ownerEnds, &ownerSet});
    TqvDatasource* left = FirstIn(outer, precedingEnds);
    if (!left)
        left = FirstOfFirstFilled({&outer, &precedingEnds});
    if (!left) {
        // The latest connected item, else the item just before the owner.
        int latest = -1;
        // With the owner at index 3 and connected items at 0 and 1, latest becomes 1; with no
        // other connected item it becomes 2. An owner at index 0 with no other connected item
        // gives -1, and the left end becomes null.
        for (TqvDatasourceBase* item : std::as_const(fDatasources))
            if (item != fDatasourceOwner)
                latest = std::max(latest, group->IndexOf(item));
        if (latest < 0)
            latest = ownerIndex - 1;
        if (latest >= 0)
            left = FirstDatasourceOf(group->GetItems(latest));
    }
    SetLeftDatasource(left);
    SetRightDatasource(right);
}

// ---- regrouping ----

void TqvLink::SwapSides() {
    QV_ASSERT_MSG(fSimple, "Only a simple link exchanges its sides");
    SetDatasourceOwner(fDatasourceOwner == fRightDatasource
                           ? static_cast<TqvDatasourceBase*>(fLeftDatasource)
                           : fRightDatasource);
    std::swap(fLeftDatasource, fRightDatasource);
    std::swap(fLeftType, fRightType);
    std::swap(fLeftCardinality, fRightCardinality);
    std::swap(fLeftField, fRightField);
}

void TqvLink::ReplaceDatasourceInList(TqvDatasourceBase* ADatasource, TqvDatasourceGroup* AGroup) {
    const int index = int(fDatasources.indexOf(ADatasource));
    if (index >= 0) {
        // A link that already lists AGroup must not list it twice. From {A, B}, moving A into G
        // gives {G, B}, and moving B as well gives {G}, a state the assertion below forbids for a
        // simple link.
        if (fDatasources.contains(AGroup))
            fDatasources.removeAt(index);
        else
            fDatasources[index] = AGroup;
    }
    if (fDatasourceOwner == ADatasource)
        SetDatasourceOwner(AGroup);
    QV_ASSERT_MSG(!fSimple || fDatasources.size() == 2, "A simple link connects two items");
}

// ---- cardinality ----

namespace {

// The field's name, or its alternative name, equals AName.
bool FieldMatches(TqvBaseSQLContext* AContext, const TqvMetadataField* AField,
                  const TSQLQualifiedName* AName) {
    if (AContext->CompareQualifiedNames(AField->Name(), AName) == 0)
        return true;
    // The alternative name is a single token, so a name of several parts cannot match it.
    return AField->AltNameId() && !AField->AltName().isEmpty() && AName->Count() == 1 &&
           AContext->CompareTokens(AField->AltNameId(), AName->GetItems(0)) == 0;
}

// The relation of A whose key field AFieldA matches the child field AFieldB of B.
TqvMetadataRelation* FindMetadataRelation(TqvBaseSQLContext* AContext, const TqvMetadataObject* A,
                                          const TqvMetadataObject* B,
                                          const TSQLQualifiedName* AFieldA,
                                          const TSQLQualifiedName* AFieldB) {
    TqvMetadataContainer* container = AContext->MetadataContainer();
    TqvMetadataRelationsList* relations = A->Relations();
    if (!container || !relations || AFieldA->Count() != 1 || AFieldB->Count() != 1)
        return nullptr;
    for (int r = 0; r < relations->Count(); ++r) {
        TqvMetadataRelation* relation = relations->GetItems(r);
        TqvMetadataQualifiedNamesList* keys = relation->KeyFields();
        TqvMetadataQualifiedNamesList* children = relation->ChildFields();
        if (container->FindObjectByFullName(relation->ChildTable()) != B || !keys || !children ||
            keys->Count() == 0 || children->Count() == 0)
            continue;
        // Key and child fields pair up by position. With keys (country, code) and children
        // (c_country, c_code), the key column code gives position 1, so the other column must
        // match c_code; c_country would not do.
        const int i = keys->FindByName(AFieldA);
        if (i < 0 || i >= children->Count() || !A->Fields() || !B->Fields())
            continue;
        const int keyField = A->Fields()->FindFieldByName(keys->GetItems(i));
        const int childField = B->Fields()->FindFieldByName(children->GetItems(i));
        if (keyField < 0 || childField < 0)
            continue;
        if (FieldMatches(AContext, A->Fields()->GetItems(keyField), AFieldA) &&
            FieldMatches(AContext, B->Fields()->GetItems(childField), AFieldB))
            return relation;
    }
    return nullptr;
}

} // namespace

TqvMetadataRelation* TqvLink::MetadataRelation() const {
    if (!fLeftDatasource || !fRightDatasource || !fLeftField || !fRightField)
        return nullptr;
    TqvMetadataObject* left = fLeftDatasource->MetadataObject();
    TqvMetadataObject* right = fRightDatasource->MetadataObject();
    if (!left || !right)
        return nullptr;
    TqvBaseSQLContext* context = SQLContext();
    // Either side may hold the key, so the search takes the left side as the key first and then
    // the right. The result does not say which attempt succeeded; CalcCardinality works that out
    // again.
    if (TqvMetadataRelation* relation =
            FindMetadataRelation(context, left, right, fLeftField.get(), fRightField.get()))
        return relation;
    return FindMetadataRelation(context, right, left, fRightField.get(), fLeftField.get());
}

void TqvLink::CalcCardinality() {
    // Reset first, so that a link without a relation does not keep the values of an earlier
    // condition.
    fLeftCardinality = qblcUnknown;
    fRightCardinality = qblcUnknown;
    TqvMetadataRelation* relation = MetadataRelation();
    if (!relation)
        return;
    // The object alone cannot tell the sides apart when a table is joined to itself, so the column
    // is tested too. For employees.manager_id = employees.id with key id, the right side is the
    // key and gets qblcOne and the left qblcMany; an inverted relation exchanges the two.
    const bool rightIsKey = fRightDatasource->MetadataObject() == relation->KeyMetadataObject() &&
                            relation->KeyFields()->FindByName(fRightField.get()) >= 0;
    TqvQueryBuilderLinkCardinality keySide = relation->Inverted() ? qblcMany : qblcOne;
    TqvQueryBuilderLinkCardinality otherSide = relation->Inverted() ? qblcOne : qblcMany;
    fRightCardinality = rightIsKey ? keySide : otherSide;
    fLeftCardinality = rightIsKey ? otherSide : keySide;
}
