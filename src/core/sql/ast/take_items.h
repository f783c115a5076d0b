#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Takes every item out of the list node AList, the last first. Taking from the back moves
// no other item, so that emptying a long list costs its length; taking the first item
// again and again moved all the others each time.
template <class TList>
auto qvTakeAllItemsLastFirst(TList* AList) {
    std::vector<decltype(AList->Extract(0))> items;
    items.reserve(std::size_t(AList->Count()));
    while (AList->Count() > 0)
        items.push_back(AList->Extract(AList->Count() - 1));
    return items;
}

// Takes every item out of the list node AList and answers them in their order.
template <class TList>
auto qvTakeAllItems(TList* AList) {
    auto items = qvTakeAllItemsLastFirst(AList);
    std::reverse(items.begin(), items.end());
    return items;
}
