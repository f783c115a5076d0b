#pragma once

#include "model/datasource_base.h"
#include "model/indexed_list.h"

#include <QHash>

// The links of a FROM group sorted by the item that owns them (writes their condition in
// its ON clause), each item's links in the group's order. Built on the first question
// after a change it cannot follow; a link added at the end of the group and given its
// owner there, as loading does, keeps it up to date.
class TqvLinksByOwner {
public:
    // The links of AGroupLinks that AOwner owns.
    const TqvLinksList& Of(const TqvDatasourceBase* AOwner,
                           const TqvIndexedList<TqvLink>& AGroupLinks) const;

    // The group appended ALink to its links.
    void Appended(TqvLink* ALink);
    // The group takes out ALink; AWasLast when it stood last.
    void Removed(const TqvLink* ALink, bool AWasLast);
    // ALink of the group changed its owner from AOld; AIsLast when it stands last.
    void OwnerChanged(TqvLink* ALink, const TqvDatasourceBase* AOld, bool AIsLast);
    void Forget() { fKnown = false; }

private:
    bool TakeLastOf(const TqvDatasourceBase* AOwner, const TqvLink* ALink);

    mutable QHash<const TqvDatasourceBase*, TqvLinksList> fByOwner;
    mutable bool fKnown = false;
};
