#pragma once

#include "model/erase_from_back.h"
#include "model/search_steps.h"

#include <QHash>
#include <QList>

// A list of model objects in a meaningful order that answers "where is this one" without
// a scan. The positions are built on the first question after a change that moved
// elements, and kept up to date by changes at the end, which is how a statement is
// loaded: a FROM clause of thousands of joins costs a single pass, not one per join.
// Holding an element twice is allowed; its position is the first one, as QList says.
template <class T>
class TqvIndexedList {
public:
    using List = QList<T*>;
    using const_iterator = typename List::const_iterator;

    const List& Items() const { return fItems; }
    operator const List&() const { return fItems; }

    qsizetype size() const { return fItems.size(); }
    bool isEmpty() const { return fItems.isEmpty(); }
    bool empty() const { return fItems.empty(); }
    T* operator[](qsizetype AIndex) const { return fItems[AIndex]; }
    T* first() const { return fItems.first(); }
    T* back() const { return fItems.back(); }
    const_iterator begin() const { return fItems.cbegin(); }
    const_iterator end() const { return fItems.cend(); }

    qsizetype indexOf(const T* AItem) const {
        if (!fIndexed)
            Reindex();
        qvCountSearchSteps(1);
        return fPositions.value(AItem, -1);
    }
    bool contains(const T* AItem) const { return indexOf(AItem) >= 0; }

    void append(T* AItem) {
        if (fIndexed && !fPositions.contains(AItem))
            fPositions.insert(AItem, fItems.size());
        fItems.append(AItem);
    }
    void insert(qsizetype AIndex, T* AItem) {
        if (AIndex == fItems.size()) {
            append(AItem);
            return;
        }
        fItems.insert(AIndex, AItem);
        fIndexed = false;
    }
    void removeAt(qsizetype AIndex) {
        if (AIndex == fItems.size() - 1)
            ForgetLast();
        else
            fIndexed = false;
        fItems.removeAt(AIndex);
    }
    qsizetype removeAll(const T* AItem) {
        const qsizetype removed = fItems.removeAll(const_cast<T*>(AItem));
        if (removed > 0)
            fIndexed = false;
        return removed;
    }
    // Takes out AItem, held at most once, searching from the end (see qvEraseOnceFromBack).
    void EraseOnceFromBack(const T* AItem) {
        if (!fItems.isEmpty() && fItems.back() == AItem) {
            removeAt(fItems.size() - 1);
            return;
        }
        const qsizetype before = fItems.size();
        qvEraseOnceFromBack(fItems, AItem);
        if (fItems.size() != before)
            fIndexed = false;
    }

private:
    void Reindex() const {
        fPositions.clear();
        fPositions.reserve(fItems.size());
        qvCountSearchSteps(fItems.size());
        for (qsizetype i = 0; i < fItems.size(); ++i)
            if (!fPositions.contains(fItems[i]))
                fPositions.insert(fItems[i], i);
        fIndexed = true;
    }
    // Before the last element goes: its position goes with it unless it stands earlier too.
    void ForgetLast() {
        if (!fIndexed)
            return;
        const qsizetype last = fItems.size() - 1;
        const auto found = fPositions.constFind(fItems[last]);
        if (found != fPositions.cend() && found.value() == last)
            fPositions.erase(found);
    }

    List fItems;
    mutable QHash<const T*, qsizetype> fPositions;
    mutable bool fIndexed = true;
};

template <class T>
void qvRemoveEvery(TqvIndexedList<T>& AList, const T* AObject) {
    AList.removeAll(AObject);
}
