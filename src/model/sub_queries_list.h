#pragma once

#include "platform/runtime/object.h"

#include <QList>

class TqvSubQuery;

// A plain list of sub-queries; it owns none of them.
class TqvSubQueriesList : public TqvObject {
public:
    int Count() const { return int(fList.size()); }
    TqvSubQuery* GetItem(int AIndex) const;
    TqvSubQuery* Items(int AIndex) const { return GetItem(AIndex); }
    int IndexOf(const TqvSubQuery* ASubQuery) const;
    // Appends every entry to AList, in order.
    void Collect(QList<TqvSubQuery*>& AList) const;
    QList<TqvSubQuery*> GetList() const;
    // Appends; answers the index.
    int Add(TqvSubQuery* ASubQuery);
    // Removes the first occurrence; answers its former index, or -1.
    int Remove(const TqvSubQuery* ASubQuery);

private:
    QList<TqvSubQuery*> fList;
};
