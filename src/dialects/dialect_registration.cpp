/*
 * Gathers the syntax providers of the given dialects into one list, sorts it by place and throws
 * if two share a place. Distinct places make the result independent of the order in which the
 * dialects are passed in.
 */
#include "dialects/dialect_registration.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

#include <algorithm>

namespace {

bool ComesBefore(const TqvDialectProvider& ALeft, const TqvDialectProvider& ARight) {
    return ALeft.Place < ARight.Place;
}

// Compares neighbours only, so the list must be sorted by Place first: 3, 5, 3 would pass
// unsorted, while 3, 3, 5 is caught.
void CheckPlacesAreDistinct(const std::vector<TqvDialectProvider>& AOrdered) {
    auto clash = std::adjacent_find(AOrdered.begin(), AOrdered.end(),
                                    [](const TqvDialectProvider& A, const TqvDialectProvider& B) {
                                        return A.Place == B.Place;
                                    });
    if (clash == AOrdered.end())
        return;
    throw EqvAssertionFailed(
        qvFormat(QStringLiteral("qvDialects: two syntax providers claim registration place %d"),
                 {int(clash->Place)}),
        __FILE__, __LINE__);
}

} // namespace

std::vector<TqvDialectProvider>
qvDialectProvidersInOrder(std::span<const TqvDialectProvidersFunction> ADialects) {
    std::vector<TqvDialectProvider> ordered;
    for (TqvDialectProvidersFunction providersOf : ADialects) {
        TqvDialectProviders providers = providersOf();
        ordered.insert(ordered.end(), providers.begin(), providers.end());
    }
    std::sort(ordered.begin(), ordered.end(), &ComesBefore);
    CheckPlacesAreDistinct(ordered);
    return ordered;
}
