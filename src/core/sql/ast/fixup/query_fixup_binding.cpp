// Binding by the fix-up: FROM sources to CTEs and schema objects, columns and table
// references to the FROM sources visible in their scope.

#include "core/sql/ast/fixup/query_fixup.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <functional>

namespace {

// The identifier of a one-part name, or null.
const TastTokenIdentifier* SingleIdentifier(const TSQLQualifiedName* AName) {
    // Parts are indexed from the right: item 0 is the object's own name and item Count() - 1 the
    // leftmost qualifier. So t gives its identifier and s.t gives null. A null name is accepted
    // here, while PrefixIdentifier needs a real one.
    return AName && AName->Count() == 1 ? qvAstCast<TastTokenIdentifier>(AName->GetItems(0))
                                        : nullptr;
}

// The leftmost written part (the first qualifier) when it is an identifier, or null.
const TastTokenIdentifier* PrefixIdentifier(const TSQLQualifiedName* AName) {
    // For s.t.c this is item 2, the s. For a one-part name it would be the name itself, so callers
    // check that Count() is above 1 before they treat the result as a qualifier.
    return AName->Count() > 0 ? qvAstCast<TastTokenIdentifier>(AName->GetItems(AName->Count() - 1))
                              : nullptr;
}

// The object's own name (the rightmost written part) of a FROM object, or null.
const TastToken* ObjectNamePart(const TSQLFromSource* ASource) {
    const auto* object = qvAstCast<TSQLFromObject>(ASource);
    return object && object->FromObj() && object->FromObj()->Count() > 0
               ? object->FromObj()->GetItems(0)
               : nullptr;
}

// The alternative-name identifier of the source's schema object, when it has one.
const TastTokenIdentifier* ObjectAltName(const TSQLFromSource* ASource) {
    // Null as well for a source bound to a CTE or to nothing, since the alternative name comes
    // from the schema object alone.
    const TqvMetadataObject* object = ASource->MetadataObject();
    return object && !object->AltName().isEmpty() ? object->AltNameId() : nullptr;
}

// Removes the first ACount qualifiers of AColumn, never its own name.
void RemovePrefixes(TSQLObjectColumn* AColumn, int ACount) {
    // Count() is read again on each turn because every removal shortens the name. With s.t.c, a
    // count of 2 leaves c, and so does a count of 5; zero or a negative count removes nothing.
    for (int i = 0; i < ACount && AColumn->Count() > 1; ++i)
        AColumn->RemoveFirstPrefix();
}

// The qualifiers that name a FROM object, by the dialect (IsColumnOfDBObject); a
// database link of the column counts among them and is dropped. False when the
// column does not belong to the object.
bool RemoveObjectQualifiers(TSQLObjectColumn* AColumn, const TSQLFromObject* ASource,
                            TqvBaseSyntaxProvider* AProvider) {
    // A negative count means no match, and the column is then still untouched, so the caller can
    // go on to try other rules or sources with it.
    int count = AProvider->IsColumnOfDBObject(AColumn, ASource->FromObj());
    if (count < 0)
        return false;
    // The link's parts are in the count but are not prefixes of the column, so they are subtracted
    // while the link can still be read. A count of 3 with a one-part link removes 2 prefixes.
    if (AColumn->DBLink()) {
        count -= AColumn->DBLink()->Count();
        AColumn->SetDBLink(nullptr);
    }
    RemovePrefixes(AColumn, count);
    return true;
}

// None lets the search go on to the next source. Stop ends it and leaves the column unbound. By
// the time Bind is returned, the qualifiers that named the source have been taken off the column.
enum class TMatch { None, Bind, Stop };

// The first pass of column binding against one source.
TMatch MatchFirstPass(TSQLObjectColumn* C, TSQLFromSource* S, TqvBaseSyntaxProvider* P) {
    TqvBaseSQLContext* context = C->SQLContext();
    const bool several = C->Count() > 1;
    const TastTokenIdentifier* prefix = several ? PrefixIdentifier(C) : nullptr;
    const TastTokenIdentifier* alias = S->AliasToken();
    // A source with no known fields might own an unqualified column, so binding it to some source
    // tried later would be a guess. A source tried earlier that has the field still wins.
    if (!several && S->ReadFieldsList()->Count() == 0)
        return TMatch::Stop;
    // The alias is compared with the leftmost part, whatever the length of the name: for a source
    // with alias o, o.id becomes id and o.x.id becomes x.id.
    if (prefix && alias && context->CompareIdentifiers(prefix, alias) == 0) {
        C->RemoveFirstPrefix();
        return TMatch::Bind;
    }
    // A source without an alias answers to its alternative name first and then to its own name.
    // Here only two-part columns such as t.c count; longer ones such as s.t.c are left to the
    // dialect's rule below.
    if (!alias && C->Count() == 2 && prefix) {
        if (const TastTokenIdentifier* altName = ObjectAltName(S);
            altName && context->IsIdentifiersEqual(prefix, altName)) {
            C->RemoveFirstPrefix();
            return TMatch::Bind;
        }
        const auto* objectName = qvAstCast<TastTokenIdentifier>(ObjectNamePart(S));
        if (objectName && context->CompareIdentifiers(prefix, objectName) == 0) {
            C->RemoveFirstPrefix();
            C->SetDBLink(nullptr);
            return TMatch::Bind;
        }
    }
    const auto* object = qvAstCast<TSQLFromObject>(S);
    if (several && object && !alias && RemoveObjectQualifiers(C, object, P))
        return TMatch::Bind;
    // Reached by one-part columns and by qualified ones that no rule above took. The latter are
    // looked up with their qualifiers still on, as nothing has been removed from them.
    return P->FindFieldInFieldsList(C, S->ReadFieldsList()) >= 0 ? TMatch::Bind : TMatch::None;
}

// The second pass: a source with an alias named the way it would be without one.
bool MatchSecondPass(TSQLObjectColumn* C, TSQLFromSource* S, TqvBaseSyntaxProvider* P) {
    // For a source written as orders o, this pass accepts orders.id, which the first pass does not
    // match by name. A column without a qualifier has nothing to compare here.
    if (C->Count() < 2 || !S->AliasToken())
        return false;
    TqvBaseSQLContext* context = C->SQLContext();
    const TastTokenIdentifier* prefix = PrefixIdentifier(C);
    const TastTokenIdentifier* altName = ObjectAltName(S);
    // Both texts are upper-cased, so this comparison ignores case, whereas the object name below
    // is compared by the context's own rules.
    if (prefix && altName && altName->Token().toUpper() == prefix->Token().toUpper()) {
        C->RemoveFirstPrefix();
        return true;
    }
    const auto* objectName = qvAstCast<TastTokenIdentifier>(ObjectNamePart(S));
    if (C->Count() == 2 && prefix && objectName &&
        context->CompareIdentifiers(prefix, objectName) == 0) {
        C->RemoveFirstPrefix();
        return true;
    }
    const auto* object = qvAstCast<TSQLFromObject>(S);
    return object && RemoveObjectQualifiers(C, object, P);
}

// Whether a one-part reference equals the last written part of the source's name.
bool MatchesLastPart(const TSQLDatabaseObject* AName, const TSQLFromSource* ASource) {
    // Item 0 is the rightmost part on both sides, so the reference t matches a source named s.t. A
    // reference s.t never matches here, even if the source has that very name.
    const TSQLDatabaseObject* name = ASource->SourceName();
    return AName->Count() == 1 && name && name->Count() > 0 &&
           AName->SQLContext()->CompareTokens(AName->GetItems(0), name->GetItems(0)) == 0;
}

// Compares the full names by the context's rules; a source without a name matches nothing.
bool MatchesWholeName(const TSQLDatabaseObject* AName, const TSQLFromSource* ASource) {
    const TSQLDatabaseObject* name = ASource->SourceName();
    return name && AName->SQLContext()->IsQualifiedNamesEqual(name, AName);
}

} // namespace

// ---- FROM sources ----

void TqvPrepareAndFixupVisitor::CompleteFromSource(TSQLFromSource* ASource,
                                                   TqvPrepareAndFixupParam* AParam) {
    // A group is marked as seen but gets no fields here and is not added to the scope, so no
    // column or table reference can bind to the group itself.
    if (qvAstCast<TSQLFromGroup>(ASource)) {
        fFromSourcesList.insert(ASource);
        return;
    }
    // A source met again in the same pass keeps what it was given the first time and is not added
    // to the scope twice.
    if (!fFromSourcesList.insert(ASource).second)
        return;
    if (auto* object = qvAstCast<TSQLFromObject>(ASource))
        ResolveFromObject(object, AParam);
    else if (auto* function = qvAstCast<TSQLFromFunction>(ASource))
        ResolveFromFunction(function, AParam);
    else
        CalcSourceFields(ASource, AParam);
    // Added only after its fields are worked out, because column binding takes an empty field list
    // to mean that the fields are unknown. A source whose name matched nothing is added too, and
    // can still be found by its alias.
    AParam->AddFROMItem(ASource);
}

// Both bindings are cleared first, so an object without a name or without a match keeps nothing
// from an earlier fix-up.
void TqvPrepareAndFixupVisitor::ResolveFromObject(TSQLFromObject* ASource,
                                                  TqvPrepareAndFixupParam* AParam) {
    ASource->SetCTEObject(nullptr);
    ASource->SetMetadataObject(nullptr);
    TSQLDatabaseObject* name = ASource->FromObj();
    if (!name)
        return;
    TqvBaseSQLContext* context = ASource->SQLContext();
    const TastTokenIdentifier* single = SingleIdentifier(name);
    if (single) {
        // Only a one-part name can mean a CTE; s.x goes straight to the schema. The search runs
        // from the end, so of two visible CTEs with the same name the one added last, in the inner
        // scope, hides the other.
        const TSQLWithClauseItemsList& ctes = AParam->CTEItems();
        const auto cte = std::find_if(ctes.rbegin(), ctes.rend(), [&](TSQLWithClauseItem* AItem) {
            return AItem->Name() && context->CompareIdentifiers(AItem->Name(), single) == 0;
        });
        if (cte != ctes.rend())
            ASource->SetCTEObject(*cte);
    }
    const TqvMetadataContainer* container = context->MetadataContainer();
    // A CTE hides a schema object of the same name. Otherwise the alternative name is tried before
    // the full name, and if both fail the metadata object stays null.
    if (!ASource->CTEObject() && container) {
        TqvMetadataObject* object = single ? container->FindObjectByAltName(single) : nullptr;
        ASource->SetMetadataObject(object ? object : container->FindObjectByFullName(name));
    }
    CalcSourceFields(ASource, AParam);
    name->Datasource = ASource;
}

// Works like ResolveFromObject but never looks at the CTEs.
void TqvPrepareAndFixupVisitor::ResolveFromFunction(TSQLFromFunction* ASource,
                                                    TqvPrepareAndFixupParam* AParam) {
    ASource->SetMetadataObject(nullptr);
    TSQLDatabaseObject* name = ASource->Name();
    if (!name)
        return;
    TqvBaseSQLContext* context = ASource->SQLContext();
    const TqvMetadataContainer* container = context->MetadataContainer();
    if (container) {
        TqvMetadataObject* object = nullptr;
        const TqvBaseSyntaxProvider* provider = context->SyntaxProvider();
        // Without a provider only this lookup by alternative name is skipped; the full name is
        // still tried.
        if (const TastTokenIdentifier* single = SingleIdentifier(name); single && provider) {
            // The text as the server keeps it.
            QString text = single->Token();
            // A name that is not case-sensitive is folded first: MyFunc is looked up as MYFUNC
            // where the provider reports icsSensitiveUpperCase and as myfunc otherwise. A
            // case-sensitive name keeps its spelling.
            if (!single->CaseSensitive())
                text = provider->IdentCaseSens() == icsSensitiveUpperCase ? text.toUpper()
                                                                          : text.toLower();
            object = container->FindObjectByAltName(text, single->CaseSensitive());
        }
        ASource->SetMetadataObject(object ? object : container->FindObjectByFullName(name));
    }
    CalcSourceFields(ASource, AParam);
    name->Datasource = ASource;
}

// ---- columns and table references ----

void TqvPrepareAndFixupVisitor::BindColumn(TSQLObjectColumn* AColumn,
                                           const TqvPrepareAndFixupParam* AParam) {
    // These columns were recorded as naming a select-list alias, so a source field with the same
    // name must not claim them.
    if (fOrderByAlias.count(AColumn) || fGroupByAlias.count(AColumn))
        return;
    TqvBaseSyntaxProvider* provider = AColumn->SQLContext()->SyntaxProvider();
    QV_ASSERT_MSG(provider != nullptr, "Cannot fixup without syntax provider");
    const TqvFromSourceScope& scope = AParam->FROMScope();
    TMatch firstPass = TMatch::None;
    TSQLFromSource* bound = scope.FindLast(AColumn, [&](TSQLFromSource* ASource) {
        // The test changes the column when it matches, so it must not be run again for a source
        // already accepted. The outcome is kept outside because FindLast returns a source for Stop
        // just as it does for Bind.
        firstPass = MatchFirstPass(AColumn, ASource, provider);
        return firstPass != TMatch::None;
    });
    // Must come before any use of bound, which after Stop holds the source that ended the search,
    // not a match. The second pass is skipped too.
    if (firstPass == TMatch::Stop)
        return;
    if (!bound)
        bound = scope.FindLast(AColumn, [&](TSQLFromSource* ASource) {
            return MatchSecondPass(AColumn, ASource, provider);
        });
    if (!bound)
        return;
    // The source is kept even when the field is not found below: the qualifier was enough to
    // identify it.
    AColumn->SetDatasource(bound);
    // Looked up after the match, when the source's qualifiers are gone: o.id is searched as id. On
    // success the column takes the field's own spelling of the name.
    const int index = provider->FindFieldInFieldsList(AColumn, bound->ReadFieldsList());
    if (index < 0)
        return;
    const TqvMetadataField* field = bound->ReadFieldsList()->GetItems(index);
    AColumn->Assign(field->Name());
    AColumn->SetMetadataField(field);
}

// Tries three rules in turn, each over all visible sources, so a weaker rule applies only when no
// source meets a stronger one. With FROM b a, a x the reference a binds to b through its alias,
// though the other source is named a.
void TqvPrepareAndFixupVisitor::BindTableReference(TSQLDatabaseObject* AName,
                                                   const TqvPrepareAndFixupParam* AParam) {
    TqvBaseSQLContext* context = AName->SQLContext();
    const TastTokenIdentifier* single = SingleIdentifier(AName);
    const auto firstPass = [&](const TSQLFromSource* S) {
        const TastTokenIdentifier* alias = S->AliasToken();
        // In this pass an aliased source answers to its alias alone, so a reference of two or more
        // parts cannot match it.
        if (alias)
            return single && context->CompareIdentifiers(single, alias) == 0;
        const TastTokenIdentifier* altName = ObjectAltName(S);
        return (single && altName && context->IsIdentifiersEqual(single, altName)) ||
               MatchesWholeName(AName, S);
    };
    const auto secondPass = [&](const TSQLFromSource* S) {
        const bool alias = S->AliasToken() != nullptr;
        return ((!alias && qvAstCast<TSQLFromObject>(S)) ||
                (alias && qvAstCast<TSQLFromFunction>(S))) &&
               MatchesLastPart(AName, S);
    };
    // Last resort: an aliased source referred to by its full name, as s.t for a source written s.t
    // x.
    const auto thirdPass = [&](const TSQLFromSource* S) {
        return S->AliasToken() && MatchesWholeName(AName, S);
    };
    const TSQLFromSourcesList& sources = AParam->FROMItems();
    for (const auto& pass : {std::function<bool(const TSQLFromSource*)>(firstPass),
                             std::function<bool(const TSQLFromSource*)>(secondPass),
                             std::function<bool(const TSQLFromSource*)>(thirdPass)}) {
        // Searched from the end, so among equal matches the source added last, in the innermost
        // scope, is taken.
        const auto found = std::find_if(sources.rbegin(), sources.rend(), pass);
        if (found == sources.rend())
            continue;
        // Set before the name is emptied; from then on the link to the source is all that tells
        // what the reference means.
        AName->Datasource = *found;
        // The name now stands for the source only.
        AName->Clear();
        return;
    }
}
