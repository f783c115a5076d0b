// The rules of a user's edit of one row of the select-list grid: the UI setters log
// the edit, change the row through its plain setters and adjust the other rows where
// the grid expects it (grouping follows aggregates, new expressions become output
// columns or conditions, unnamed or clashing output columns get aliases or a warning).

#include "model/select_item.h"

#include "core/foundation/log_helper.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/node.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/control_interfaces.h"
#include "model/popup_menu_builder.h"
#include "model/select_list.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"

#include <algorithm>
#include <vector>

namespace {

// SetSortTypeString matches typed text against these two wordings as well as showing them, so a
// change here also changes what a user can type into the sort cell.
inline constexpr TqvAstMessage kqvQBSortTypeAscending{"qvQBSortTypeAscending", "Ascending"};
inline constexpr TqvAstMessage kqvQBSortTypeDescending{"qvQBSortTypeDescending", "Descending"};
inline constexpr TqvAstMessage kqvQBMoveUp{"qvQBMoveUp", "Move Up"};
inline constexpr TqvAstMessage kqvQBMoveDown{"qvQBMoveDown", "Move Down"};
inline constexpr TqvAstMessage kqvQBRemoveItem{"qvQBRemoveItem", "Delete Item"};
inline constexpr TqvAstMessage kqvQBInsertEmtyItem{"qvQBInsertEmtyItem", "Insert Empty Item"};
inline constexpr TqvAstMessage kqvQBGroupByItem{"qvQBGroupByItem", "Group by"};
inline constexpr TqvAstMessage kqvQBOrderByItem{"qvQBOrderByItem", "Order by"};

QString BoolText(bool AValue) {
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

QString ConditionsTypeName(TqvConditionsType AType) {
    switch (AType) {
    case ctNone:
        return QStringLiteral("ctNone");
    case ctWhere:
        return QStringLiteral("ctWhere");
    case ctHaving:
        return QStringLiteral("ctHaving");
    }
    // Reached just for a value outside the three enumerators, which then logs as an empty name.
    return QString();
}

// An aggregate's name as the grid shows it: the provider's spelling of function names.
QString AggregateNameText(TqvBaseSQLContext* AContext, const TSQLQualifiedName* AName) {
    // BuildFunctionName is a method of an aggregate, so a temporary one is built around the name.
    // It gets a clone, which leaves the caller's name where it is.
    std::unique_ptr<TSQLExpressionAggregate> aggregate = TSQLExpressionAggregate::Create(AContext);
    aggregate->SetName(AName->Clone(AContext));
    return qvBuildText(AContext->SQLBuilderExpressionNonQuoted(),
                       [&](TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
                           aggregate->BuildFunctionName(ABuilder, AFormat);
                       });
}

// A trailing DISTINCT, ALL or UNIQUE of an upper-cased aggregate text; the word is cut.
TSQLAggregateParamPrefix ExtractAggregatePrefix(QString& AText) {
    // The leading blank makes the word count just when a name stands before it. "COUNT DISTINCT"
    // leaves "COUNT" and answers ppDistinct, while "SUM" stays whole and answers ppAll. The
    // comparison is case-sensitive, so the caller has to upper-case and trim the text first.
    const struct {
        const char* Word;
        TSQLAggregateParamPrefix Prefix;
    } endings[] = {{" DISTINCT", ppDistinct}, {" ALL", ppAll}, {" UNIQUE", ppUnique}};
    for (const auto& ending : endings) {
        const QString word = QString::fromLatin1(ending.Word);
        if (AText.size() > word.size() && AText.endsWith(word)) {
            AText.chop(word.size());
            return ending.Prefix;
        }
    }
    return ppAll;
}

// The three aggregate lists a row allows, in the context.
struct TAggregateLists {
    // The lists start empty; GetAggregateNameList fills them for a row. A name may stand in
    // several of them, so callers decide by the order in which they search.
    explicit TAggregateLists(TqvBaseSQLContext* AContext)
        : Star(AContext)
        , OneParam(AContext)
        , Prefixed(AContext) {}
    TSQLQualifiedNamesList Star;
    TSQLQualifiedNamesList OneParam;
    TSQLQualifiedNamesList Prefixed;
};

// Moves the row by one place; the grid's current row follows it.
void MoveRow(TqvSelectItem* AItem, int AStep) {
    // Nothing here checks that the target place exists; the two move handlers test the row's index
    // before calling.
    TqvSelectList* list = AItem->SelectList();
    const int index = AItem->Index();
    IqvSelectListControl* grid = list->ISelectListControl();
    // Read before the move, because afterwards the old index belongs to another row. The grid may
    // be null, and then just the model moves.
    const bool current = grid && grid->GetCurrentRowIndex() == index;
    list->Move(index, index + AStep);
    if (current)
        grid->SetCurrentRowIndex(index + AStep);
}

} // namespace

// ---- logging and shared rules ----

void TqvSelectItem::LogEdit(const QString& AFormat,
                            std::initializer_list<TqvFormatArg> AArgs) const {
    // Leaving here skips the index lookup and the formatting when nobody reads the log.
    if (!Log().IsActive())
        return;
    // The prefix and the message are formatted separately, so that each format string meets just
    // its own arguments.
    Log().Debug(qvFormat(QStringLiteral("TqvSelectItem(%d, %p)."),
                         {Index(), static_cast<const void*>(this)}) +
                qvFormat(AFormat, AArgs));
}

// Settles a clash of output names in up to three steps: an alias for this row, then aliases for
// the duplicate columns if the option allows it, then a message. A row that already has an alias
// is left alone, so a name the user chose is not replaced.
void TqvSelectItem::ResolveNameClash() {
    if (!fSelect || !astExpression || astAlias || !IsColumnNamesConflict())
        return;
    if (IsSupportsAlias()) {
        CreateUniqueAlias();
        return;
    }
    if (QueryBuilder()->SelectListOptions().ResolveColumnNamingConflictsAutomatically) {
        // This row cannot carry an alias itself, so the clash can end just through changes to the
        // list's other columns. The test is repeated because the call may not have removed it.
        fSelectList->AssignAliasesToDuplicateColumnNames();
        if (!IsColumnNamesConflict())
            return;
    }
    // The message does not undo the edit; the clashing name stays in the output.
    QueryBuilder()->DoUserMessage(qvMsgSelectingExpressionCauseConflict);
}

// The flag, the expression and the option are tested before the two calls that examine the
// expression. Callers run this after ResolveNameClash, which may already have given the row an
// alias.
void TqvSelectItem::AliasUnnamedColumn() {
    if (fSelect && astExpression &&
        QueryBuilder()->SelectListOptions().CreateColumnAliasesForUnnamedColumns &&
        IsSupportsAlias() && IsUnnamedColumn())
        CreateUniqueAlias();
}

// ---- expression and output flag ----

void TqvSelectItem::SetExpressionStringUI(const QString& AValue) {
    LogEdit(QStringLiteral("SetExpressionStringUI: AExpression = \"%s\""), {AValue});
    TqvModelUpdateScope update(fSelectList, QStringLiteral("SetExpressionStringUI"));
    // Noted before the expression is replaced. Just a row that was empty becomes an output column
    // by itself; retyping the expression of a row the user had switched off leaves it off.
    const bool wasEmpty = !astExpression;
    SetExpressionString(AValue);
    if (wasEmpty && IsCanSelect() && !IsLogicalExpression())
        SetSelect(true);
    // In a grouped query an output column has to be either aggregated or part of GROUP BY, so a
    // plain expression joins the grouping.
    if (fSelect && !IsAggregatedExpression() && fSelectList->IsQueryWithGrouping())
        SetGrouping(true);
    if (!fSelect && IsLogicalExpression()) {
        // A condition typed as an expression: it must hold in every criteria column of
        // its clause.
        const int columns = fSelectList->GetMaxConditionCount();
        // No row has a criteria cell yet, so the condition opens the first column. "=TRUE"
        // completes the expression on its left, which turns the row into a condition.
        if (columns == 0)
            SetConditionString(0, QStringLiteral("=TRUE"));
        // Columns that no row of the same clause uses are skipped. If WHERE rows fill columns 0
        // and 2 and just a HAVING row fills column 1, a ctWhere row gets "=TRUE" in 0 and 2.
        // Filling column 1 too would add a WHERE condition where there was none.
        for (int column = 0; column < columns; ++column) {
            const bool used = std::any_of(fSelectList->fItems.begin(), fSelectList->fItems.end(),
                                          [&](const TqvSelectItem* AItem) {
                                              return AItem->fConditionsType == fConditionsType &&
                                                     AItem->GetASTCondition(column);
                                          });
            if (used)
                SetConditionString(column, QStringLiteral("=TRUE"));
        }
    }
    // The naming rules come last because both helpers test fSelect, which may have been turned on
    // above, and because they need the final expression.
    ResolveNameClash();
    AliasUnnamedColumn();
    NotifySQLUpdated();
}

void TqvSelectItem::SetSelectUI(bool AValue) {
    LogEdit(QStringLiteral("SetSelectUI: AValue = \"%s\""), {BoolText(AValue)});
    if (fSelect == AValue)
        return;
    TqvModelUpdateScope update(fSelectList, QStringLiteral("SetSelectUI"));
    // The flag changes first, since the grouping and alias rules below all test its new value.
    fSelect = AValue;
    // Aggregates alone are enough to require this: with Sum(Price) in the output, switching on
    // Name without grouping it would give an invalid SELECT.
    if ((fSelectList->IsQueryWithGrouping() || fSelectList->IsQueryWithAggregates()) && fSelect &&
        !IsAggregatedExpression())
        SetGrouping(true);
    // A calculated virtual field selected inside a sub-query takes its field name as alias, unless
    // it has one. This must precede ResolveNameClash and AliasUnnamedColumn, so that a generated
    // alias does not take the place of the field name.
    const TqvMetadataField* field = ExpressionField();
    if (fSelectList->UnionSubQuery()->RootQuery()->IsSubQuery() && fSelect && field &&
        field->IsVirtualCalculatedField() && AliasString().isEmpty())
        CreateAliasFromFieldName();
    ResolveNameClash();
    AliasUnnamedColumn();
    NotifySQLUpdated();
}

// ---- aggregates ----

QString TqvSelectItem::AggregateString() const {
    // ppAll adds no suffix, so an aggregate with that prefix shows just its name. The suffixes
    // used here are the ones ExtractAggregatePrefix recognises once the text is upper-cased, so a
    // shown text can be read back by SetAggregateString.
    if (!astAggregate || !astAggregate->Name())
        return QString();
    QString text = AggregateNameText(SQLContext(), astAggregate->Name());
    if (astAggregate->Prefix() == ppDistinct)
        text += QStringLiteral(" Distinct");
    else if (astAggregate->Prefix() == ppUnique)
        text += QStringLiteral(" Unique");
    return text;
}

void TqvSelectItem::GetAggregateStringList(QStringList& AList) const {
    TqvBaseSQLContext* context = SQLContext();
    TAggregateLists lists(context);
    GetAggregateNameList(&lists.Star, &lists.OneParam, &lists.Prefixed);
    struct TEntry {
        QString Name;
        bool Prefixed;
    };
    std::vector<TEntry> entries;
    for (TSQLQualifiedNamesList* list : {&lists.Star, &lists.OneParam, &lists.Prefixed})
        for (int i = list->Count() - 1; i >= 0; --i)
            entries.push_back(
                {AggregateNameText(context, list->GetItems(i)), list == &lists.Prefixed});
    // The sort is stable, so names that differ at most in case keep the order in which they were
    // collected: star aggregates, then one-parameter ones, then those that take a prefix.
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& A, const TEntry& B) {
        return A.Name.compare(B.Name, Qt::CaseInsensitive) < 0;
    });
    AList.clear();
    // The empty choice stands first and removes the aggregate when chosen.
    // GetGroupingTypeStringList relies on this place when it drops the entry.
    AList.append(QString());
    for (const TEntry& entry : entries) {
        AList.append(entry.Name);
        if (entry.Prefixed)
            AList.append(entry.Name + QStringLiteral(" Distinct"));
    }
}

void TqvSelectItem::SetAggregateString(const QString& AValue) {
    // Upper case is needed for the prefix search below; the names themselves are compared without
    // regard to case.
    QString text = AValue.trimmed().toUpper();
    if (text.isEmpty()) {
        SetAggregate(nullptr);
        return;
    }
    const TSQLAggregateParamPrefix prefix = ExtractAggregatePrefix(text);
    TqvBaseSQLContext* context = SQLContext();
    TAggregateLists lists(context);
    GetAggregateNameList(&lists.Star, &lists.OneParam, &lists.Prefixed);
    TqvModelUpdateScope update(this, QStringLiteral("SetAggregateString"));
    // Applies the first aggregate of the list whose shown name equals the text and tells whether
    // there was one. QString::compare answers 0 for equal texts, so a non-zero result moves on.
    // SetAggregate makes its own copy, so the local aggregate can be freed on return.
    auto apply = [&](TSQLQualifiedNamesList& AList, TSQLAggregateParamPrefix APrefix) {
        for (int i = 0; i < AList.Count(); ++i) {
            if (AggregateNameText(context, AList.GetItems(i)).compare(text, Qt::CaseInsensitive))
                continue;
            std::unique_ptr<TSQLExpressionAggregate> aggregate =
                TSQLExpressionAggregate::Create(context);
            aggregate->SetName(AList.GetItems(i)->Clone(context));
            aggregate->SetPrefix(APrefix);
            SetAggregate(aggregate.get());
            return true;
        }
        return false;
    };
    // Just the prefixed list is searched with the typed prefix. "Count Distinct" becomes COUNT
    // with ppDistinct, and if that list lacks the name the row keeps its aggregate instead of
    // losing the Distinct silently. A text without such a prefix goes on to the other two lists,
    // and an unknown name changes nothing.
    if (apply(lists.Prefixed, prefix) || prefix != ppAll)
        return;
    if (!apply(lists.OneParam, ppAll))
        apply(lists.Star, ppAll);
}

void TqvSelectItem::SetAggregateName(const TSQLQualifiedName* AValue) {
    TqvBaseSQLContext* context = SQLContext();
    const TSQLQualifiedName* current = astAggregate ? astAggregate->Name() : nullptr;
    // Null means no change here, unlike in SetAggregate, where it removes the aggregate. A name
    // equal to the current one by the context's rules also ends the call, before the lists are
    // built.
    if (!AValue || AValue == current ||
        (current && context->IsQualifiedNamesEqual(current, AValue)))
        return;
    TAggregateLists lists(context);
    GetAggregateNameList(&lists.Star, &lists.OneParam, &lists.Prefixed);
    auto contains = [&](const TSQLQualifiedNamesList& AList) {
        for (int i = 0; i < AList.Count(); ++i)
            if (context->IsQualifiedNamesEqual(AList.GetItems(i), AValue))
                return true;
        return false;
    };
    // Kept in a variable because it decides twice: whether the name is allowed at all, and whether
    // an existing prefix may stay.
    const bool prefixed = contains(lists.Prefixed);
    if (!prefixed && !contains(lists.OneParam) && !contains(lists.Star))
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetAggregateName"));
    if (!astAggregate) {
        std::unique_ptr<TSQLExpressionAggregate> aggregate =
            TSQLExpressionAggregate::Create(context);
        aggregate->SetName(AValue->Clone(context));
        SetAggregate(aggregate.get());
    } else {
        QV_ASSERT(astAggregate->Name() != nullptr);
        // The aggregate is changed in place, so its prefix survives where the new name allows one.
        // Going from a Distinct aggregate to a name outside the prefixed list resets the prefix to
        // ppAll, because the new function does not take it.
        astAggregate->SetName(AValue->Clone(context));
        if (!prefixed)
            astAggregate->SetPrefix(ppAll);
    }
    NotifySQLUpdated();
}

void TqvSelectItem::SetAggregateStringUI(const QString& AValue) {
    LogEdit(QStringLiteral("SetAggregateStringUI: AAggregateString = \"%s\""), {AValue});
    TqvModelUpdateScope update(fSelectList, QStringLiteral("SetAggregateStringUI"));
    SetAggregateString(AValue);
    // Both states are read after the change, since the text may have been empty, unknown or a new
    // aggregate.
    const bool aggregated = IsAggregatedExpression();
    const bool grouping = fSelectList->IsQueryWithGrouping();
    if (aggregated && !grouping) {
        // The query has an aggregate but no grouping yet, so grouping is set afresh for all rows.
        // With Name and Price in the output, setting Sum on Price groups Name and leaves Price
        // ungrouped; rows that are not output are ungrouped as well.
        for (TqvSelectItem* item : fSelectList->fItems)
            item->SetGrouping(item->fSelect && !item->IsAggregatedExpression());
    } else if (!aggregated && grouping && fSelect) {
        // An output row that has lost its aggregate in a grouped query has to be grouped to stay
        // valid in the SELECT.
        SetGrouping(true);
    }
    AliasUnnamedColumn();
    NotifySQLUpdated();
}

// ---- alias ----

void TqvSelectItem::SetAliasStringUI(const QString& AValue) {
    LogEdit(QStringLiteral("SetAliasStringUI: AAliasString = \"%s\""), {AValue});
    TqvBaseSQLContext* context = SQLContext();
    // An empty text gives null, which stands for removing the alias. The parsed token serves just
    // the comparison below; SetAliasString gets the typed text.
    const std::unique_ptr<TastTokenIdentifier> parsed =
        AValue.isEmpty() ? nullptr : context->ParseIdentifierQuoteIfNeed(AValue);
    const TastToken* current = astAlias ? astAlias->Alias() : nullptr;
    if (!current && !parsed)
        return;
    // Comparing tokens rather than texts means that another spelling of the same identifier causes
    // no update.
    if (current && parsed && context->CompareTokens(current, parsed.get()) == 0)
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetAliasStringUI"));
    SetAliasString(AValue);
    // The new state is kept even when it clashes; the user is just told. Whether an alias exists
    // now tells which case it is: a name already in use, or a removed alias that exposed a
    // duplicate column name.
    if (IsSupportsAlias() && IsColumnNamesConflict())
        QueryBuilder()->DoUserMessage(astAlias ? qvMsgColumnNameAlreadyUsed
                                               : qvMsgDeletingAliasCauseConflict);
}

// ---- sorting ----

QString TqvSelectItem::GetSortTypeText(TqvQueryBuilderItemSortType ASortType) {
    switch (ASortType) {
    case stAsc:
        return qvAstMessage(kqvQBSortTypeAscending);
    case stDesc:
        return qvAstMessage(kqvQBSortTypeDescending);
    case stNone:
        break;
    }
    return QString();
}

QString TqvSelectItem::SortTypeString() const {
    // An unsorted row shows nothing, even if it still holds a null ordering.
    QString text = GetSortTypeText(fSortType);
    if (text.isEmpty())
        return text;
    if (fSortNullOrdering == obnNullsFirst)
        text += QStringLiteral(" Nulls First");
    else if (fSortNullOrdering == obnNullsLast)
        text += QStringLiteral(" Nulls Last");
    return text;
}

void TqvSelectItem::SetSortTypeString(const QString& AValue) {
    if (fSelectList->IsListLoading())
        return;
    const QString text = AValue.trimmed();
    TqvModelUpdateScope update(this, QStringLiteral("SetSortTypeString"));
    // Clearing the text also resets the null ordering, so that an earlier "Nulls Last" does not
    // return when the row is sorted again.
    if (text.isEmpty()) {
        SetSortType(stNone);
        SetSortNullOrdering(obnDefault);
        return;
    }
    const QString upper = text.toUpper();
    // The sort word is matched without a NULLS part typed after it, so that both the
    // shown text and a short form such as "desc nulls last" are understood.
    const qsizetype nulls = upper.indexOf(QStringLiteral(" NULLS"));
    const QString word = (nulls > 0 ? upper.left(nulls) : upper).trimmed();
    for (TqvQueryBuilderItemSortType type : {stAsc, stDesc}) {
        const QString sortText = GetSortTypeText(type).toUpper();
        // Either text may be the start of the other: "DESC" is accepted as a short form of
        // "DESCENDING", and extra words after the full form do no harm. Ascending is tried first.
        // If neither matches, the sort type stays as it was, but the null ordering below is still
        // read.
        if (!sortText.startsWith(word) && !word.startsWith(sortText))
            continue;
        SetSortType(type);
        // A plain expression in ORDER BY of a grouped query must be grouped too.
        if (!IsAggregatedExpression() && !fGrouping && fSelectList->IsQueryWithGrouping())
            SetGrouping(true);
        break;
    }
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (!provider || !provider->IsSupportNullOrdering())
        return;
    // The text describes the null ordering completely: typing "asc" over "Ascending Nulls Last"
    // returns it to the default.
    if (upper.contains(QStringLiteral("FIRST")))
        SetSortNullOrdering(obnNullsFirst);
    else if (upper.contains(QStringLiteral("LAST")))
        SetSortNullOrdering(obnNullsLast);
    else
        SetSortNullOrdering(obnDefault);
}

void TqvSelectItem::SetSortOrderString(const QString& AValue) {
    if (fSelectList->IsListLoading())
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetSortOrderString"));
    const QString text = AValue.trimmed();
    if (text.isEmpty()) {
        SetSortType(stNone);
        return;
    }
    // Sorting the row first puts it into ORDER BY, so that SortOrder answers a real place and the
    // item count below includes this row. A text that is not a number therefore still leaves the
    // row sorted.
    if (fSortType == stNone)
        SetSortType(stAsc);
    if (text == QString::number(SortOrder() + 1))
        return;
    bool isNumber = false;
    int position = text.toInt(&isNumber);
    if (!isNumber)
        return;
    // Turns the typed place, counted from 1, into an index inside ORDER BY. With three sorted
    // rows, "9" gives min(9, 3) - 1 = 2, the last place, and "0" gives max(0 - 1, 0) = 0, the
    // first. Without the limits SetSortOrder would raise an index error.
    position = std::max(std::min(position, fSelectList->OrderByItemsCount()) - 1, 0);
    if (position != SortOrder())
        SetSortOrder(position);
}

// ---- grouping and criteria type ----

void TqvSelectItem::SetConditionsTypeUI(TqvConditionsType AValue) {
    LogEdit(QStringLiteral("SetConditionsTypeUI: AConditionsType = \"%s\""),
            {ConditionsTypeName(AValue)});
    if (fConditionsType == AValue)
        return;
    TqvModelUpdateScope update(this, QStringLiteral("SetConditionsTypeUI"));
    // The row keeps its place in the condition order lists.
    fConditionsType = AValue;
    // Applies to either new type, so a caller that wants the row ungrouped has to ungroup it
    // afterwards, as SetGroupingTypeString does for "Where".
    if (!IsAggregatedExpression())
        SetGrouping(true);
    NotifySQLUpdated();
}

void TqvSelectItem::SetGroupingUI(bool AValue) {
    LogEdit(QStringLiteral("SetGroupingUI: AValue = \"%s\""), {BoolText(AValue)});
    if (fGrouping == AValue)
        return;
    TqvModelUpdateScope update(fSelectList, QStringLiteral("SetGroupingUI"));
    // Must be read before SetGrouping, after which the query may count as grouped because of this
    // very row.
    const bool hadGrouping = fSelectList->IsQueryWithGrouping();
    SetGrouping(AValue);
    if (AValue) {
        // A row is either grouped or aggregated, so grouping it drops the aggregate.
        SetAggregate(nullptr);
        SetConditionsType(ctWhere);
    }
    if (AValue && !hadGrouping) {
        // The first grouped row groups every other plain output or sorted row.
        const TqvConditionsType type =
            QueryBuilder()->SelectListOptions().UseMSStyleGrouping ? ctHaving : ctWhere;
        // The loop meets this row as well, so with UseMSStyleGrouping the ctWhere set above
        // becomes ctHaving if the row is output or sorted.
        for (TqvSelectItem* item : fSelectList->fItems) {
            if ((item->fSelect || item->fSortType != stNone) && !item->IsAggregatedExpression()) {
                item->SetGrouping(true);
                item->SetConditionsType(type);
            }
        }
    } else if (!AValue) {
        // A row that leaves the grouping keeps its criteria but changes their clause: an
        // aggregated one can be tested just in HAVING, a plain one in WHERE. The plain one also
        // leaves SELECT and ORDER BY, where a grouped query could not use it ungrouped.
        if (IsAggregatedExpression()) {
            SetConditionsType(ctHaving);
        } else {
            SetConditionsType(ctWhere);
            if (hadGrouping) {
                SetSelect(false);
                SetSortType(stNone);
            }
        }
    }
    NotifySQLUpdated();
}

QString TqvSelectItem::GroupingTypeString() const {
    if (!astExpression)
        return QString();
    // The cell shows a text just for the combinations it can name. A grouped row with ctWhere, for
    // example, gives an empty text, and so does an aggregated row that is grouped or not of type
    // ctHaving.
    if (!astAggregate) {
        if (!fGrouping && fConditionsType == ctWhere)
            return QStringLiteral("Where");
        if (fGrouping && fConditionsType == ctHaving)
            return QStringLiteral("Group By");
        if (!fGrouping && fConditionsType == ctHaving)
            return QStringLiteral("Having");
        return QString();
    }
    return !fGrouping && fConditionsType == ctHaving ? AggregateString() : QString();
}

void TqvSelectItem::SetGroupingTypeString(const QString& AValue) {
    const QString text = AValue.trimmed();
    if (text.isEmpty())
        return;
    TqvModelUpdateScope update(fSelectList, QStringLiteral("SetGroupingTypeString"));
    auto is = [&](const char* AWord) {
        return text.compare(QLatin1String(AWord), Qt::CaseInsensitive) == 0;
    };
    if (is("WHERE")) {
        // The order matters: changing the type groups a plain row, and SetGroupingUI then takes
        // that grouping back.
        SetConditionsTypeUI(ctWhere);
        SetAggregate(nullptr);
        SetGroupingUI(false);
    } else if (is("GROUP BY")) {
        // SetGroupingUI sets ctWhere for a newly grouped row and returns at once for one already
        // grouped, so the aggregate and the type are settled after it. Grouped with ctHaving is
        // the state GroupingTypeString shows as "Group By".
        SetGroupingUI(true);
        SetAggregate(nullptr);
        SetConditionsTypeUI(ctHaving);
    } else if (is("HAVING")) {
        // With the aggregate gone, ungrouping takes the plain path of SetGroupingUI and sets
        // ctWhere, so ctHaving has to be set last.
        SetAggregate(nullptr);
        SetGroupingUI(false);
        SetConditionsType(ctHaving);
    } else {
        // Other texts are taken as an aggregate. Ungrouped with ctHaving is the one state in which
        // GroupingTypeString shows the aggregate's name, so it is set up before the name is
        // applied.
        SetGrouping(false);
        SetConditionsType(ctHaving);
        SetAggregateString(text);
    }
}

void TqvSelectItem::GetGroupingTypeStringList(QStringList& AList) const {
    GetAggregateStringList(AList);
    // The empty choice is dropped because SetGroupingTypeString ignores an empty text.
    if (!AList.isEmpty() && AList.first().isEmpty())
        AList.removeFirst();
    QStringList head;
    // Where and Having are criteria clauses, so they are offered just to rows that can hold
    // conditions; Group By is offered regardless.
    if (IsSupportConditions())
        head << QStringLiteral("Where");
    head << QStringLiteral("Group By");
    if (IsSupportConditions())
        head << QStringLiteral("Having");
    AList = head + AList;
}

// ---- row commands ----

bool TqvSelectItem::CanAcceptInsertEvent() const {
    // True for every row but the last: of four rows, indexes 0 to 2 pass. The tests for moving and
    // removing rest on this one, so a change here reaches them too.
    return Index() < fSelectList->Count() - 1;
}

bool TqvSelectItem::CanAcceptMoveUpEvent() const {
    return Index() > 0 && CanAcceptInsertEvent();
}

bool TqvSelectItem::CanAcceptMoveDownEvent() const {
    return CanAcceptInsertEvent();
}

bool TqvSelectItem::CanAcceptRemoveEvent() const {
    return CanAcceptInsertEvent();
}

QObject* TqvSelectItem::GetPopupMenu(QObject* AForControl) {
    TqvPopupMenuBuilder menu(QueryBuilder());
    menu.Add(kqvQBMoveUp, TqvMenuClickEvent(this, &TqvSelectItem::MoveUpHandler),
             CanAcceptMoveUpEvent());
    menu.Add(kqvQBMoveDown, TqvMenuClickEvent(this, &TqvSelectItem::MoveDownHandler),
             CanAcceptMoveDownEvent());
    menu.AddSeparator();
    // RemoveHandler belongs to the base class, so the row is passed as its base to match the type
    // of the method pointer.
    menu.Add(kqvQBRemoveItem,
             TqvMenuClickEvent(static_cast<TqvQueryBuilderControlOwner*>(this),
                               &TqvQueryBuilderControlOwner::RemoveHandler),
             CanAcceptRemoveEvent());
    menu.Add(kqvQBInsertEmtyItem, TqvMenuClickEvent(this, &TqvSelectItem::InsertEmptyItemHandler),
             CanAcceptInsertEvent());
    menu.Add(kqvQBGroupByItem, TqvMenuClickEvent(this, &TqvSelectItem::GroupByHandler),
             IsCanGrouping());
    menu.Add(kqvQBOrderByItem, TqvMenuClickEvent(this, &TqvSelectItem::OrderByHandler),
             IsCanSort());
    return menu.Finish(this, AForControl);
}

void TqvSelectItem::MoveUpHandler(IqvMenuItem*) {
    // The handler checks the bound itself, since it can be called without the menu and MoveRow
    // does not check.
    if (Index() > 0)
        MoveRow(this, -1);
}

void TqvSelectItem::MoveDownHandler(IqvMenuItem*) {
    if (Index() < fSelectList->Count() - 1)
        MoveRow(this, 1);
}

void TqvSelectItem::InsertEmptyItemHandler(IqvMenuItem*) {
    TqvModelUpdateScope update(fSelectList, QStringLiteral("InsertEmptyItemHandler"));
    fSelectList->InsertItem(Index());
}

void TqvSelectItem::GroupByHandler(IqvMenuItem*) {
    SetGrouping(!fGrouping);
}

void TqvSelectItem::OrderByHandler(IqvMenuItem*) {
    // An empty order text is the way to unsort the row. For an unsorted row the present count is
    // the index it gets on joining ORDER BY at the end: with two sorted rows it is 2, the third
    // place.
    if (fSortType != stNone)
        SetSortOrderString(QString());
    else
        SetSortOrder(fSelectList->OrderByItemsCount());
}
