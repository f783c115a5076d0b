// Loading the clauses of a parsed SELECT into the rows of a select list.

#include "model/select_list.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/take_items.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/output_columns.h"
#include "model/select_item.h"
#include "model/select_row_index.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

#include <QSet>

#include <algorithm>

// ---- SELECT list ----

void TqvSelectList::LoadSelectListFromAST(std::unique_ptr<TSQLSelectItems> sl) {
    astSelectList.reset();
    TqvModelUpdateScope update(this, QStringLiteral("LoadSelectListFromAST"));
    fReadWithoutItems = sl && sl->Count() == 0;
    if (!sl)
        sl = TSQLSelectItems::Create(SQLContext());
    astSelectList = std::move(sl);
    TSQLSelectItems* items = astSelectList.get();
    // SELECT * shows as a grid without filled rows.
    bool loadRows = true;
    if (items->Count() == 1) {
        TSQLSelectItem* only = items->GetItems(0);
        auto* expression = qvAstCast<TSQLSelectItemExpression>(only);
        loadRows = !qvAstCast<TSQLSelectItemAllColumns>(only) &&
                   !(expression && !expression->Expression());
    }
    if (loadRows) {
        for (int i = 0; i < items->Count(); ++i) {
            while (Count() <= i)
                AppendItem();
            TqvSelectItem* item = fItems[i];
            item->fConditionsType = ctNone;
            item->LoadFromAST(items->GetItems(i), true);
            // Written directly: an output the dialect does not allow must not stop the
            // load; the row drops the flag at the end of the update.
            item->fSelect = true;
        }
    }
    items->Clear();
    NotifySQLUpdated();
}

void TqvSelectList::StartConditionsLoading() {
    for (TqvSelectItem* item : fItems)
        item->StartConditionsLoading();
}

void TqvSelectList::FinalizeLoading() {
    for (TqvSelectItem* item : TqvSelectItemsList(fItems))
        item->FinalizeLoading();
}

// ---- helpers of the loaders ----

namespace {

bool IsSubQueryExpression(const TastNode* ANode) {
    return qvAstCast<TSQLExpressionSubQueryOperation>(ANode) ||
           qvAstCast<TSQLExpressionSelect>(ANode);
}

// A sub-query expression (EXISTS, a scalar sub-query) on the left of ACondition, taken out
// of it for a new row that stands for it: the condition drops it anyway once the row has
// it, and a copy would copy, fix up and write every level of a nesting again at each
// level. Null (ACondition unchanged) for other expressions and for other places.
std::unique_ptr<TSQLExpressionItem> TakeSubQueryLeft(TSQLExpressionItem* ACondition,
                                                     TSQLExpressionItem* ALeft) {
    if (!IsSubQueryExpression(ALeft))
        return nullptr;
    TastNodeBaseList pending{ACondition};
    while (!pending.empty()) {
        TastNodeBase* node = pending.back();
        pending.pop_back();
        if (auto* owner = qvAstCast<TSQLExpressionExpressionItem>(node);
            owner && owner->LExpression() == ALeft)
            return owner->ExtractLExpression();
        if (node == ALeft)
            continue;
        node->GetMyChildren(pending);
    }
    return nullptr;
}

} // namespace

TqvSelectList::TRowIndexScope::TRowIndexScope(TqvSelectList* AList)
    : fList(AList)
    , fOpened(!AList->fRowIndex) {
    if (fOpened)
        fList->fRowIndex = std::make_unique<TqvSelectRowIndex>(fList->fItems);
}

TqvSelectList::TRowIndexScope::~TRowIndexScope() {
    if (fOpened)
        fList->fRowIndex.reset();
}

bool TqvSelectList::CannotMatchAnyRow(const TastNode* ANode) const {
    // A sub-query expression writes like no node of another class (a row's aggregate
    // writes as a call): with no row of its class there is no need to write its text,
    // which holds every level of a nesting.
    if (!IsSubQueryExpression(ANode))
        return false;
    return std::none_of(fItems.begin(), fItems.end(), [&](const TqvSelectItem* AItem) {
        const TSQLExpressionItem* expression = AItem->ExpressionItem();
        return !AItem->astAggregate && expression && expression->ClassInfo() == ANode->ClassInfo();
    });
}

int TqvSelectList::FindItemByExpression(int AStart, const TastNode* ANode,
                                        TqvConditionsTypes ATypes) const {
    if (ANode && CannotMatchAnyRow(ANode))
        return -1;
    if (fRowIndex && ANode) {
        const QList<int> rows = fRowIndex->RowsWithExpression(qvExpressionKey(SQLContext(), ANode));
        for (int i : rows)
            if (i >= AStart && ATypes.Contains(fItems[i]->ConditionsType()))
                return i;
        return -1;
    }
    for (int i = std::max(AStart, 0); i < Count(); ++i)
        if (ATypes.Contains(fItems[i]->ConditionsType()) && fItems[i]->IsExpressionEqual(ANode))
            return i;
    return -1;
}

TqvSelectItem* TqvSelectList::LoadIntoFreeItem(TastNode* AExpression, TqvConditionsType AType,
                                               bool ADoFixup) {
    return FillFreeItem(AType,
                        [&](TqvSelectItem* AItem) { AItem->LoadFromAST(AExpression, ADoFixup); });
}

TqvSelectItem* TqvSelectList::MoveIntoFreeItem(std::unique_ptr<TSQLExpressionItem> AExpression,
                                               TqvConditionsType AType) {
    return FillFreeItem(
        AType, [&](TqvSelectItem* AItem) { AItem->LoadExpression(std::move(AExpression)); });
}

TqvSelectItem* TqvSelectList::FillFreeItem(TqvConditionsType AType,
                                           const std::function<void(TqvSelectItem*)>& ALoad) {
    TqvSelectItem* item = nullptr;
    int row = -1;
    if (fRowIndex) {
        row = fRowIndex->FirstFreeRow();
        if (row >= 0)
            item = fItems[row];
    } else {
        for (TqvSelectItem* candidate : fItems)
            if (!candidate->Expression()) {
                item = candidate;
                break;
            }
    }
    if (!item) {
        item = AppendItem();
        row = Count() - 1;
    }
    ALoad(item);
    if (fRowIndex) {
        // The row is known; searching the list for it made a long load cost its square.
        if (row < 0 || row >= Count() || fItems[row] != item)
            row = IndexOf(item);
        fRowIndex->RowChanged(row);
    }
    item->fConditionsType = AType;
    // A cleared row keeps its output flag; one filled here only carries a condition, a
    // grouping or a sorting.
    item->fSelect = false;
    return item;
}

TqvSelectItem* TqvSelectList::FindOrAddItemForExpression(TastNode* AExpression,
                                                         TqvConditionsTypes ATypes,
                                                         TqvConditionsType AType, bool ADoFixup) {
    const int index = FindItemByExpression(0, AExpression, ATypes);
    if (index >= 0 && fItems[index]->ConditionsType() != ctNone)
        return fItems[index];
    TqvSelectItem* item =
        index >= 0 ? fItems[index] : LoadIntoFreeItem(AExpression, AType, ADoFixup);
    if (AType != ctNone)
        item->SetConditionsType(AType);
    return item;
}

namespace {

// The one-part name of an unbound column reference, or null.
const TastTokenIdentifier* UnboundColumnName(const TSQLExpressionItem* AExpression) {
    auto* column = qvAstCast<TSQLExpressionColumn>(AExpression);
    if (!column || !column->Column() || column->Column()->Count() != 1 ||
        column->Column()->Datasource())
        return nullptr;
    return qvAstCast<TastTokenIdentifier>(column->Column()->GetItems(0));
}

// The value of a constant of one number token read as a decimal integer; 0 otherwise.
int PositionOf(const TSQLExpressionItem* AExpression) {
    auto* constant = qvAstCast<TSQLExpressionConstant>(AExpression);
    if (!constant || constant->Count() != 1 || !qvAstCast<TastTokenNumber>(constant->GetItems(0)))
        return 0;
    bool ok = false;
    const int value = static_cast<TastToken*>(constant->GetItems(0))->Token().toInt(&ok);
    return ok ? value : 0;
}

// A row that selects * or t.*.
bool IsStarRow(const TqvSelectItem* AItem) {
    const TastNode* expression = AItem->Expression();
    return qvAstCast<TSQLSelectItemAllColumns>(expression) ||
           qvAstCast<TSQLSelectItemAllTableColumns>(expression);
}

} // namespace

TqvSelectItem* TqvSelectList::FindRowByColumnName(const TastTokenIdentifier* AName) const {
    auto matches = [&](TqvSelectItem* AItem) {
        return AItem->IsCanSort() && !fOrderByItems.contains(AItem) &&
               AItem->GetOccupiedColumnNames()->FindByIdToken(AName) >= 0;
    };
    if (fRowIndex) {
        const QList<int> rows = fRowIndex->RowsNamed(AName);
        for (int i : rows)
            if (matches(fItems[i]))
                return fItems[i];
        return nullptr;
    }
    for (TqvSelectItem* item : fItems)
        if (matches(item))
            return item;
    return nullptr;
}

// ---- WHERE and HAVING ----

void TqvSelectList::LoadConditionFromAST(std::unique_ptr<TSQLExpressionItem> w,
                                         TqvConditionsType Group) {
    // Refused before any row changes: a condition belongs to WHERE or to HAVING.
    if (Group != ctWhere && Group != ctHaving)
        throw EqvException(QStringLiteral(
            "TqvSelectList.LoadConditionFromAST: invalid param value: Group=ctNone"));
    TqvModelUpdateScope update(this, QStringLiteral("LoadConditionFromAST"));
    const TRowIndexScope rowIndex(this);
    if (auto* disjunction = qvAstCast<TSQLExpressionOr>(w.get())) {
        int column = 0;
        for (std::unique_ptr<TSQLExpressionItem>& operand : qvTakeAllItems(disjunction))
            if (!LoadOrOperand(Group, column, std::move(operand)))
                ++column;
    } else if (qvAstCast<TSQLExpressionAnd>(w.get())) {
        LoadOrOperand(Group, 0, std::move(w));
    } else if (w) {
        LoadConditionItem(Group, 0, std::move(w), false);
    }
    NotifySQLUpdated();
}

bool TqvSelectList::LoadOrOperand(TqvConditionsType Group, int AColumn,
                                  std::unique_ptr<TSQLExpressionItem> AOperand) {
    std::unique_ptr<TSQLExpressionItem> operand = ExtractFromBrackets(std::move(AOperand));
    if (!operand)
        return false;
    auto* conjunction = qvAstCast<TSQLExpressionAnd>(operand.get());
    if (!conjunction)
        return LoadConditionItem(Group, AColumn, std::move(operand), true);
    // The operands of one AND share one column.
    for (std::unique_ptr<TSQLExpressionItem>& item : qvTakeAllItems(conjunction))
        LoadConditionItem(Group, AColumn, std::move(item), false);
    return false;
}

bool TqvSelectList::LoadConditionItem(TqvConditionsType Group, int AColumn,
                                      std::unique_ptr<TSQLExpressionItem> ACondition,
                                      bool AOrMode) {
    std::unique_ptr<TSQLExpressionItem> condition = ExtractFromBrackets(std::move(ACondition));
    if (!condition)
        return false;
    TSQLExpressionItem* left = nullptr;
    condition = TSQLExpressionItem::FindExpressionItem(std::move(condition), left);
    return PlaceCondition(Group, AColumn, left, std::move(condition), AOrMode);
}

int TqvSelectList::FindPackedColumn(TqvConditionsType Group, int AColumn,
                                    TSQLExpressionItem* ALeft) const {
    const int found = FindItemByExpression(0, ALeft, {ctNone, Group});
    if (found < 0)
        return -1;
    const TqvSelectItem* owner = fItems[found];
    bool ownerCounts = false;
    for (int a = 0; a < AColumn; ++a) {
        const bool taken = std::any_of(fItems.begin(), fItems.end(), [&](TqvSelectItem* AItem) {
            return (ownerCounts || AItem != owner) && AItem->GetASTCondition(a);
        });
        if (!taken)
            return a;
        // Once a column is taken, the row's own cells block the later ones too.
        ownerCounts = true;
    }
    return -1;
}

bool TqvSelectList::PlaceCondition(TqvConditionsType Group, int AColumn, TSQLExpressionItem* ALeft,
                                   std::unique_ptr<TSQLExpressionItem> ACondition, bool AOrMode) {
    const TqvConditionsTypes types{ctNone, Group};
    int column = AColumn;
    bool packed = false;
    if (AOrMode && AColumn > 0) {
        const int free = FindPackedColumn(Group, AColumn, ALeft);
        if (free >= 0) {
            column = free;
            packed = true;
        }
    }
    const int index = FindItemByExpression(0, ALeft, types);
    TqvSelectItem* item = nullptr;
    if (index >= 0)
        item = fItems[index];
    else if (std::unique_ptr<TSQLExpressionItem> left = TakeSubQueryLeft(ACondition.get(), ALeft))
        item = MoveIntoFreeItem(std::move(left), Group);
    else
        item = LoadIntoFreeItem(ALeft, Group, true);
    if (item->ConditionsType() == ctNone)
        item->fConditionsType = Group;
    item->AddCondition(column, std::move(ACondition), AOrMode);
    AddConditionOrder(Group, item);
    return packed;
}

// ---- GROUP BY ----

void TqvSelectList::LoadGroupByListFromAST(std::unique_ptr<TSQLGroupByList> gl) {
    TqvModelUpdateScope update(this, QStringLiteral("LoadGroupByListFromAST"));
    const TRowIndexScope rowIndex(this);
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (gl && gl->GroupByStar && provider && provider->IsSupportGroupByStar()) {
        for (TqvSelectItem* item : fItems)
            if (item->Select() && !item->IsAggregatedExpression())
                item->SetGrouping(true);
    } else if (gl) {
        for (int i = 0; i < gl->Count(); ++i) {
            TSQLExpressionItem* expression = gl->GetItems(i);
            TqvSelectItem* item = nullptr;
            if (const TastTokenIdentifier* name = UnboundColumnName(expression))
                item = FindRowByColumnName(name);
            if (!item)
                item = FindOrAddItemForExpression(expression, {ctNone, ctHaving}, ctNone, true);
            item->SetGrouping(true);
        }
    }
    if (gl)
        gl->Clear();
    else
        gl = TSQLGroupByList::Create(SQLContext());
    astGroupBy = std::move(gl);
    NotifySQLUpdated();
}

// ---- ORDER BY ----

TqvSelectItem* TqvSelectList::FindRowByPosition(int APosition) {
    std::unique_ptr<TqvStatisticsOutputColumnsList> columns =
        qvLoadOutputColumns(QueryBuilder(), fUnionSubQuery->RootQuery());
    if (!columns || columns->Count() < APosition)
        return nullptr;
    TqvStatisticsOutputColumn* column = columns->GetItems(APosition - 1);
    if (column->SelectItem() && !IsStarRow(column->SelectItem()))
        return column->SelectItem();
    // A column of a * or t.* gets an unselected row of its own: the star's row cannot
    // sort by one of its columns.
    if (const TqvMetadataField* field = column->MetadataField(); field && field->Name())
        return AddField(column->Datasource(), field->Name());
    if (column->ColumnName().isEmpty())
        return nullptr;
    return AddField(column->Datasource(), column->ColumnName());
}

TqvSelectItem* TqvSelectList::FindOrderByRow(TSQLExpressionItem* AExpression, bool ADoFixup) {
    TqvSelectItem* item = nullptr;
    if (const TastTokenIdentifier* name = UnboundColumnName(AExpression))
        item = FindRowByColumnName(name);
    else if (const int position = PositionOf(AExpression); position > 0) {
        item = FindRowByPosition(position);
        // The row may be one filled just now for a column of a *.
        if (item && fRowIndex)
            fRowIndex->RowChanged(IndexOf(item));
    }
    if (!item)
        item =
            FindOrAddItemForExpression(AExpression, {ctNone, ctWhere, ctHaving}, ctNone, ADoFixup);
    return item;
}

void TqvSelectList::LoadOrderByListFromAST(std::unique_ptr<TSQLOrderByClause> ob, bool ADoFixup) {
    TqvModelUpdateScope update(this, QStringLiteral("LoadOrderByListFromAST"));
    const TRowIndexScope rowIndex(this);
    if (ob) {
        // The rows sorted already, so that adding one needs no search of the list.
        QSet<const TqvSelectItem*> sorted(fOrderByItems.cbegin(), fOrderByItems.cend());
        for (std::unique_ptr<TastNode>& taken : qvTakeAllItems(ob.get())) {
            std::unique_ptr<TSQLOrderByItem> orderByItem =
                qvAstDowncast<TSQLOrderByItem>(std::move(taken));
            TqvSelectItem* item = FindOrderByRow(orderByItem->Expression(), ADoFixup);
            // A repeated key gets a row of its own: merged into the row sorted already it
            // would vanish from the clause and hand its direction to the first key.
            if (sorted.contains(item))
                item = LoadIntoFreeItem(orderByItem->Expression(), ctNone, ADoFixup);
            sorted.insert(item);
            fOrderByItems.append(item);
            item->LoadOrderByItemFromAST(std::move(orderByItem));
        }
    } else {
        ob = TSQLOrderByClause::Create(SQLContext());
    }
    astOrderBy = std::move(ob);
    NotifySQLUpdated();
}
