/*
 * Finds the links an item owns through a hash that is filled on the first question, while the
 * group reports its changes. A change at the end of the list can be applied in place; another one
 * only clears fKnown, so the next question rebuilds the hash. Removed must run while the link
 * still has its old owner, OwnerChanged once it has the new one.
 */
#include "model/links_by_owner.h"

#include "model/link.h"
#include "model/search_steps.h"

const TqvLinksList& TqvLinksByOwner::Of(const TqvDatasourceBase* AOwner,
                                        const TqvIndexedList<TqvLink>& AGroupLinks) const {
    // One shared empty list lets a reference be returned for an item without links.
    static const TqvLinksList kNone;
    if (!fKnown) {
        fByOwner.clear();
        qvCountSearchSteps(AGroupLinks.size());
        for (TqvLink* link : AGroupLinks)
            fByOwner[link->DatasourceOwner()].append(link);
        fKnown = true;
    }
    qvCountSearchSteps(1);
    const auto found = fByOwner.constFind(AOwner);
    return found == fByOwner.cend() ? kNone : found.value();
}

void TqvLinksByOwner::Appended(TqvLink* ALink) {
    if (fKnown)
        fByOwner[ALink->DatasourceOwner()].append(ALink);
}

void TqvLinksByOwner::Removed(const TqvLink* ALink, bool AWasLast) {
    if (fKnown && !(AWasLast && TakeLastOf(ALink->DatasourceOwner(), ALink)))
        fKnown = false;
}

void TqvLinksByOwner::OwnerChanged(TqvLink* ALink, const TqvDatasourceBase* AOld, bool AIsLast) {
    if (!fKnown)
        return;
    // The last link of the group is the last of its owner's too.
    if (AIsLast && TakeLastOf(AOld, ALink))
        fByOwner[ALink->DatasourceOwner()].append(ALink);
    else
        fKnown = false;
}

bool TqvLinksByOwner::TakeLastOf(const TqvDatasourceBase* AOwner, const TqvLink* ALink) {
    const auto found = fByOwner.find(AOwner);
    if (found == fByOwner.end() || found.value().isEmpty() || found.value().back() != ALink)
        return false;
    found.value().removeLast();
    if (found.value().isEmpty())
        fByOwner.erase(found);
    return true;
}
