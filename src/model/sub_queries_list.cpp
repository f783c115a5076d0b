/*
 * Keeps sub-query pointers in the order they were added and finds them by position or by pointer.
 */
#include "model/sub_queries_list.h"

#include "core/sql/ast/node_base.h"

TqvSubQuery* TqvSubQueriesList::GetItem(int AIndex) const {
    qvAstCheckListIndex(AIndex, Count());
    return fList[AIndex];
}

int TqvSubQueriesList::IndexOf(const TqvSubQuery* ASubQuery) const {
    return int(fList.indexOf(ASubQuery));
}

void TqvSubQueriesList::Collect(QList<TqvSubQuery*>& AList) const {
    AList.append(fList);
}

QList<TqvSubQuery*> TqvSubQueriesList::GetList() const {
    QList<TqvSubQuery*> list;
    list.reserve(fList.size());
    Collect(list);
    return list;
}

// Duplicates are not filtered: a pointer added twice has two entries, and one Remove call leaves
// the second in place.
int TqvSubQueriesList::Add(TqvSubQuery* ASubQuery) {
    fList.append(ASubQuery);
    return int(fList.size()) - 1;
}

int TqvSubQueriesList::Remove(const TqvSubQuery* ASubQuery) {
    const int index = IndexOf(ASubQuery);
    if (index >= 0)
        fList.removeAt(index);
    return index;
}
