#pragma once

#include <algorithm>
#include <iterator>
#include <vector>

// Removes AItem, which AList holds at most once, searching from the end. The model frees
// objects last first, so the search stops at once; a removal that scanned the whole
// list made freeing a long list cost the square of its length.
template <class T>
void qvEraseOnceFromBack(std::vector<T*>& AList, const T* AItem) {
    const auto found = std::find(AList.rbegin(), AList.rend(), AItem);
    if (found != AList.rend())
        AList.erase(std::next(found).base());
}
