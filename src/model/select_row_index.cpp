/*
 * Expression and name lookups first key the rows appended since the last lookup, then read a hash
 * of row indexes. What each row was filed under is remembered, so a changed row leaves its old
 * lists before it is filed again. The row list is held by reference: it must outlive the index,
 * and keyed rows must keep their positions.
 */
#include "model/select_row_index.h"

#include "core/sql/ast/node_list.h"
#include "core/sql/ast/tokens.h"
#include "model/select_item.h"

#include <algorithm>
#include <cstddef>
#include <memory>

TqvSelectRowIndex::TqvSelectRowIndex(const TqvSelectRows& ARows)
    : fRows(ARows) {}

QString TqvSelectRowIndex::NameKey(const TastTokenIdentifier* AName) {
    // Names the context calls equal are equal in upper case.
    return AName->GetIdString().toUpper();
}

void TqvSelectRowIndex::InsertSorted(QList<int>& AIndexes, int AIndex) {
    // A changed row can precede rows already filed: adding 2 to 1, 4 gives 1, 2, 4.
    AIndexes.insert(std::lower_bound(AIndexes.begin(), AIndexes.end(), AIndex), AIndex);
}

void TqvSelectRowIndex::KeyRow(int AIndex) {
    const TqvSelectItem* row = fRows[AIndex];
    TRowKeys& keys = fRowKeys[std::size_t(AIndex)];
    keys.Expression = row->ExpressionKey();
    if (!keys.Expression.isNull())
        InsertSorted(fByExpression[keys.Expression], AIndex);
    keys.Names.clear();
    const std::unique_ptr<TastIdentifiersList> names = row->GetOccupiedColumnNames();
    for (int i = 0; i < names->Count(); ++i)
        if (const TastTokenIdentifier* name = names->GetItems(i)) {
            keys.Names.append(NameKey(name));
            InsertSorted(fByName[keys.Names.last()], AIndex);
        }
}

void TqvSelectRowIndex::KeyNewRows() {
    for (; fKeyedRows < int(fRows.size()); ++fKeyedRows) {
        fRowKeys.emplace_back();
        KeyRow(fKeyedRows);
    }
}

void TqvSelectRowIndex::RowChanged(int AIndex) {
    // A row not yet keyed has no stored keys; the next lookup reads its current state.
    if (AIndex >= fKeyedRows)
        return;
    const TRowKeys& keys = fRowKeys[std::size_t(AIndex)];
    if (!keys.Expression.isNull())
        fByExpression[keys.Expression].removeOne(AIndex);
    // A name occurring twice was filed twice, so each stored occurrence removes one entry.
    for (const QString& name : keys.Names)
        fByName[name].removeOne(AIndex);
    KeyRow(AIndex);
}

QList<int> TqvSelectRowIndex::RowsWithExpression(const QString& AKey) {
    KeyNewRows();
    return fByExpression.value(AKey);
}

QList<int> TqvSelectRowIndex::RowsNamed(const TastTokenIdentifier* AName) {
    KeyNewRows();
    return fByName.value(NameKey(AName));
}

int TqvSelectRowIndex::FirstFreeRow() {
    // Stops on the free row without passing it, so repeated calls return it until it gains an
    // expression.
    while (fFreeSearchFrom < int(fRows.size()) && fRows[fFreeSearchFrom]->Expression())
        ++fFreeSearchFrom;
    return fFreeSearchFrom < int(fRows.size()) ? fFreeSearchFrom : -1;
}
