#pragma once

#include <algorithm>
#include <iterator>

// Removes AItem, which AList holds at most once, searching from the end. The model frees
// objects last first, so the search stops at once; a removal that scanned the whole
// list made freeing a long list cost the square of its length.
template <class TList, class T>
void qvEraseOnceFromBack(TList& AList, const T* AItem) {
    const auto found = std::find(AList.rbegin(), AList.rend(), AItem);
    if (found != AList.rend())
        AList.erase(std::next(found).base());
}
