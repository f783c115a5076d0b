#pragma once

#include "platform/runtime/object.h"

#include <QList>

#include <initializer_list>
#include <span>

// A dynamic array of integers.
using TqvIntegerArray = QList<int>;

// A list of 32-bit integers (nothing owned).
class TqvIntegerList : public TqvObject {
public:
    // Appends the value and returns its index.
    int Add(int value);
    // Index errors raise EqvListError.
    int Get(int index) const;
    void Put(int index, int value);
    int Count() const { return int(fItems.size()); }
    void Clear() { fItems.clear(); }
    // Ascending by value (not stable).
    void Sort();
    // A new array of the values in list order.
    TqvIntegerArray ToArray() const { return fItems; }

private:
    void CheckIndex(int index) const;

    TqvIntegerArray fItems;
};

// Deletes the object the variable refers to (nothing when null), then sets the
// variable to null; the variable still refers to the object while it is destroyed.
template <typename T>
void FreeAndNilObject(T*& object) {
    delete object;
    object = nullptr;
}

// True when some element equals the value; an empty array gives False.
bool IntegerInArray(int value, std::span<const int> values);
inline bool IntegerInArray(int value, std::initializer_list<int> values) {
    return IntegerInArray(value, std::span<const int>(values.begin(), values.size()));
}

// A new array holding a copy of the values in order.
inline TqvIntegerArray IntegerArrayOf(std::initializer_list<int> values) {
    return TqvIntegerArray(values);
}
