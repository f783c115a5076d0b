/*
 * Stores integers in a Qt list, with one range check guarding both reads and writes by index, and
 * offers a linear search over a span.
 */
#include "core/foundation/integer_list.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <algorithm>

int TqvIntegerList::Add(int value) {
    fItems.append(value);
    return Count() - 1;
}

int TqvIntegerList::Get(int index) const {
    CheckIndex(index);
    return fItems[index];
}

void TqvIntegerList::Put(int index, int value) {
    CheckIndex(index);
    fItems[index] = value;
}

void TqvIntegerList::Sort() {
    std::sort(fItems.begin(), fItems.end());
}

// Valid indexes run from 0 to Count() - 1, so an empty list rejects every index.
void TqvIntegerList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EqvListError(qvFormat(QStringLiteral("List index out of bounds (%d)"), {index}));
}

bool IntegerInArray(int value, std::span<const int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}
