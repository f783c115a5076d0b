// Statistics of statements and query blocks: CTEs before the body that uses them, and
// the output fields of a block fed from its select items in the order the fix-up
// pass fills them.

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/query_stats.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"

namespace {

// Merges the statistics of a field or node into the collections of another; answers
// the entries appended.
int Merge(TqvStatsObjects* AObjects, TqvStatsColumns* AColumns, const TqvStatsObjects* AFromObjects,
          const TqvStatsColumns* AFromColumns) {
    // Both collections are changed in place, and the result is the sum of the two counts.
    return AObjects->AddObjects(AFromObjects) + AColumns->AddColumns(AFromColumns);
}

// The collections are prepared first, because Merge goes straight through the pointers that the
// two accessors return.
int MergeInto(TqvMetadataField* AField, const TqvStatsObjects* AObjects,
              const TqvStatsColumns* AColumns) {
    AField->PrepareStatsCollections();
    return Merge(AField->UsedDatabaseObjects(), AField->UsedDatabaseObjectColumns(), AObjects,
                 AColumns);
}

// Brackets are stripped before the test, so that (t.a) counts as a column just as t.a does, while
// a + 1 does not.
bool IsColumnExpression(TSQLExpressionItem* AExpression) {
    return qvAstCast<TSQLExpressionColumn>(StripBrackets(AExpression)) != nullptr;
}

} // namespace

int TSQLSubSelectStatement::CalcStatisticsRecursive() {
    int added = 0;
    if (fWithClause)
        added += fWithClause->CalcStatisticsRecursive();
    TastNodeBaseList children;
    GetMyChildren(children);
    // The child list can hold the WITH clause as well. Skipping it by pointer keeps it from being
    // run and counted a second time.
    for (TastNodeBase* child : children)
        if (child != fWithClause.get())
            added += child->CalcStatisticsRecursive();
    return added + CalcStatistics();
}

TSQLFromSourcesList
TSQLSubQuerySelectExpression::GetStarItemSources(const TSQLSelectItem* AItem) const {
    TSQLFromSourcesList sources;
    if (!fFrom)
        return sources;
    // An unbound t.* ends in this branch with an empty list; it must not fall through to the plain
    // star, which would give it every source of the FROM clause.
    if (const auto* table = qvAstCast<TSQLSelectItemAllTableColumns>(AItem)) {
        if (table->DatabaseObject() && table->DatabaseObject()->Datasource)
            sources.push_back(table->DatabaseObject()->Datasource);
    } else if (qvAstCast<TSQLSelectItemAllColumns>(AItem)) {
        fFrom->GetSourcesFlattened(sources);
    }
    return sources;
}

// Walks the select items and the output fields in step, with position as the index of the next
// output field. For a, t.*, b, where t has three fields and one of them is virtual, a takes 0, t.*
// takes 1 and 2, and b takes 3.
int TSQLSubQuerySelectExpression::CalcStatistics() {
    int added = 0;
    int position = 0;
    // Answers null past the end, so that a field list shorter than the expanded select list loses
    // merges instead of being read out of range.
    const auto outputField = [this](int APosition) {
        TqvMetadataFieldsList* fields = FieldsList();
        return APosition < fields->Count() ? fields->GetItems(APosition) : nullptr;
    };
    for (int i = 0; fSelectItems && i < fSelectItems->Count(); ++i) {
        TSQLSelectItem* item = fSelectItems->GetItems(i);
        if (auto* expression = qvAstCast<TSQLSelectItemExpression>(item)) {
            // The position moves on even when nothing is merged below: an unaliased a + 1 still
            // uses up its output field, and later items stay aligned.
            TqvMetadataField* field = outputField(position++);
            if (field && (expression->Alias() || IsColumnExpression(expression->Expression())))
                added += MergeInto(field, item->UsedDatabaseObjects(),
                                   item->UsedDatabaseObjectColumns());
            continue;
        }
        for (TSQLFromSource* source : GetStarItemSources(item)) {
            const TqvMetadataFieldsList* fields = source->ReadFieldsList();
            for (int f = 0; f < fields->Count(); ++f) {
                const TqvMetadataField* sourceField = fields->GetItems(f);
                // A virtual calculated field is passed over without moving the position, so it
                // takes no output field.
                if (sourceField->IsVirtualCalculatedField())
                    continue;
                if (TqvMetadataField* field = outputField(position++))
                    added += MergeInto(field, sourceField->UsedDatabaseObjects(),
                                       sourceField->UsedDatabaseObjectColumns());
                // The item's own collections may not exist yet, and the merge below writes into
                // them.
                if (!item->UsedDatabaseObjects())
                    item->PrepareStatistics();
                // The star item collects the source field's statistics even when no output field
                // was found for it.
                added += Merge(item->UsedDatabaseObjects(), item->UsedDatabaseObjectColumns(),
                               sourceField->UsedDatabaseObjects(),
                               sourceField->UsedDatabaseObjectColumns());
            }
        }
    }
    // This comes last, so that what the star items have just gathered is there when the children
    // are merged.
    return added + TSQLSubQueryExpression::CalcStatistics();
}
