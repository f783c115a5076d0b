// The base dialect's rewriting of parsed queries: output column names, explicit
// aliased columns in place of stars, and a query wrapped into an outer SELECT.

#include "core/sql/provider/syntax_provider.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <QSet>

namespace {

// The name part of a field, or null for a field without a name.
const TastToken* FieldNamePart(const TqvMetadataField* AField) {
    // Only the first part of the name is used, so callers must be ready for null before they read
    // or clone the token.
    return AField->Name()->Count() > 0 ? AField->Name()->GetItems(0) : nullptr;
}

// Gives items unique aliases: a named item keeps its name unless it is taken, an
// unnamed one is called Column1, Column2 ...; a taken name gets the first free number.
class TAliasMaker {
public:
    // The context is kept as a plain pointer and must outlive the maker. The used names belong to
    // one maker, so one select list needs one maker for all its items.
    explicit TAliasMaker(TqvBaseSQLContext* AContext)
        : fContext(AContext) {}

    // Replaces the item's alias; answers the new alias text.
    QString SetAlias(TSQLSelectItemExpression* AItem, const TastToken* ANameToken) {
        const QString base = ANameToken ? ANameToken->Token() : QStringLiteral("Column");
        // Zero stands for the bare name. A second ID therefore tries ID, then ID1, while unnamed
        // items start at Column1.
        int counter = ANameToken ? 0 : 1;
        const auto candidate = [&] { return counter ? base + QString::number(counter) : base; };
        // Names are compared in upper case, so id and ID count as the same alias. The set is
        // finite, so a free number is always found.
        while (fUsed.contains(candidate().toUpper()))
            ++counter;
        const QString name = candidate();
        fUsed.insert(name.toUpper());
        // The new alias keeps the case sensitivity of the token it came from; an unnamed item or a
        // token of another kind gives a case-insensitive alias.
        const auto* identifier = qvAstCast<TastTokenIdentifier>(ANameToken);
        std::unique_ptr<TSQLAliasExpressionAlias> alias =
            TSQLAliasExpressionAlias::Create(fContext);
        alias->SetAlias(
            TastTokenIdentifier::Create(fContext, name, identifier && identifier->CaseSensitive()));
        AItem->SetAlias(std::move(alias));
        return name;
    }

private:
    TqvBaseSQLContext* fContext;
    QSet<QString> fUsed;
};

// A new select item: the field of the source as a bound column.
std::unique_ptr<TSQLSelectItemExpression> FieldItem(TSQLFromSource* ASource,
                                                    const TqvMetadataField* AField) {
    // The field must have a name part, which ExpandQueryColumns checks first. The column gets no
    // source prefix; its link to the source is the datasource set below.
    TqvBaseSQLContext* context = ASource->SQLContext();
    std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(context);
    column->AddName(FieldNamePart(AField)->Clone(context));
    column->SetDatasource(ASource);
    column->SetMetadataField(AField);
    std::unique_ptr<TSQLSelectItemExpression> item = TSQLSelectItemExpression::Create(context);
    item->SetExpression(TSQLExpressionColumn::Create(context, std::move(column)));
    return item;
}

} // namespace

// An unnamed expression adds an empty string, so it still holds its place among the names. A star
// adds the fields of its sources in order, leaving out those without a name.
QStringList TqvBaseSyntaxProvider::GetQueryColumnNames(TSQLSubQuerySelectExpression* AQuery) const {
    QStringList names;
    for (int i = 0; AQuery->SelectItems() && i < AQuery->SelectItems()->Count(); ++i) {
        const TSQLSelectItem* item = AQuery->SelectItems()->GetItems(i);
        if (const auto* expression = qvAstCast<TSQLSelectItemExpression>(item)) {
            const TastToken* name = expression->NameToken();
            names << (name ? name->Token() : QString());
            continue;
        }
        for (const TSQLFromSource* source : AQuery->GetStarItemSources(item))
            for (int f = 0; f < source->ReadFieldsList()->Count(); ++f)
                if (const TastToken* name = FieldNamePart(source->ReadFieldsList()->GetItems(f)))
                    names << name->Token();
    }
    return names;
}

bool TqvBaseSyntaxProvider::IsQueryHaveDuplicatedColumnNames(
    TSQLSubQuerySelectExpression* AQuery) const {
    // Unnamed expressions count as well: two of them give two empty strings, the set shrinks to
    // one, and the answer is true.
    const QStringList names = GetQueryColumnNames(AQuery);
    return QSet<QString>(names.begin(), names.end()).size() != names.size();
}

// Changes AQuery itself and returns the final aliases in output order. AQuery must not be null;
// without a select list nothing changes.
QStringList TqvBaseSyntaxProvider::ExpandQueryColumns(TSQLSubQuerySelectExpression* AQuery) const {
    QStringList names;
    TSQLSelectItems* list = AQuery->SelectItems();
    if (!list)
        return names;
    TAliasMaker aliases(AQuery->SQLContext());
    // The items that are there keep their names first.
    for (int i = 0; i < list->Count(); ++i)
        if (auto* expression = qvAstCast<TSQLSelectItemExpression>(list->GetItems(i))) {
            // The token may belong to the alias that SetAlias replaces, so a copy is handed over.
            // Because this pass comes first, in SELECT t.*, a AS id with a field id in t, a keeps
            // id and the star's field becomes id1.
            const TastToken* token = expression->NameToken();
            const std::unique_ptr<TastToken> name =
                token ? token->Clone(AQuery->SQLContext()) : nullptr;
            aliases.SetAlias(expression, name.get());
        }
    // The new items are collected apart from the list. Adding them to it inside the loop would
    // make the loop extract them again.
    std::vector<std::unique_ptr<TSQLSelectItem>> items;
    while (list->Count() > 0) {
        std::unique_ptr<TSQLSelectItem> item = qvAstDowncast<TSQLSelectItem>(list->Extract(0));
        if (auto* expression = qvAstCast<TSQLSelectItemExpression>(item.get())) {
            // The first pass gave every expression item an alias, so it can be read here without a
            // test.
            names << expression->Alias()->Alias()->Token();
            items.push_back(std::move(item));
            continue;
        }
        // The star item is dropped after its fields are listed; if it has no sources or no named
        // fields, nothing takes its place.
        for (TSQLFromSource* source : AQuery->GetStarItemSources(item.get()))
            for (int f = 0; f < source->ReadFieldsList()->Count(); ++f) {
                const TqvMetadataField* field = source->ReadFieldsList()->GetItems(f);
                if (!FieldNamePart(field))
                    continue;
                std::unique_ptr<TSQLSelectItemExpression> expanded = FieldItem(source, field);
                names << aliases.SetAlias(expanded.get(), FieldNamePart(field));
                items.push_back(std::move(expanded));
            }
    }
    // The list is empty by now, so adding in order restores the original sequence with each star's
    // fields in the star's place.
    for (std::unique_ptr<TSQLSelectItem>& item : items)
        list->Add(std::move(item));
    return names;
}
