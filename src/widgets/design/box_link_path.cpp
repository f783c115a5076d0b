/*
 * Walks the links of a union part depth first from one datasource and gathers the datasources that
 * lead to a selected one. A walk object serves a single call: its used links, current path and
 * collected result build up as it recurses, so a second run would start from stale state.
 */
#include "widgets/design/box_link_path.h"

#include "model/link.h"
#include "model/union_sub_query.h"

#include <QSet>

namespace {

class TqvLinkPathWalk {
public:
    TqvLinkPathWalk(TqvUnionSubQuery* APart)
        : fPart(APart)
        , fLinks(APart->GetChildrenRecursive<TqvLink>(false)) {}

    // True when a selected datasource is reachable from ADatasource; what lies on the way
    // is collected.
    bool Walk(TqvDatasource* ADatasource) {
        bool found = false;
        for (TqvLink* link : std::as_const(fLinks)) {
            if (fUsedLinks.contains(link))
                continue;
            TqvDatasource* other = nullptr;
            if (link->LeftDatasource() == ADatasource)
                other = link->RightDatasource();
            else if (link->RightDatasource() == ADatasource)
                other = link->LeftDatasource();
            else
                continue;
            // The mark stays when the branch is left, which bounds the recursion even where links
            // form a ring.
            fUsedLinks.insert(link);
            if (!other || fPath.contains(other))
                continue;
            if (fPart->IsDataSourceSelected(other)) {
                Collect(other);
                found = true;
                continue;
            }
            fPath.append(other);
            if (Walk(other)) {
                // Collected after the recursion, so the far end comes first: with links A-B and
                // B-C and only C selected, a start at A gives C, B, A.
                Collect(other);
                found = true;
            }
            fPath.removeLast();
        }
        return found;
    }

    QList<TqvDatasource*> Run(TqvDatasource* AStart) {
        fPath.append(AStart);
        Walk(AStart);
        Collect(AStart);
        return fCollected;
    }

private:
    void Collect(TqvDatasource* ADatasource) {
        if (!fCollected.contains(ADatasource))
            fCollected.append(ADatasource);
    }

    TqvUnionSubQuery* fPart;
    const QList<TqvLink*> fLinks;
    QSet<TqvLink*> fUsedLinks;
    QList<TqvDatasource*> fPath;
    QList<TqvDatasource*> fCollected;
};

} // namespace

QList<TqvDatasource*> qvLinkedPathToSelection(TqvUnionSubQuery* APart, TqvDatasource* ADatasource) {
    return TqvLinkPathWalk(APart).Run(ADatasource);
}
