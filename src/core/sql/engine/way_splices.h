#pragma once

#include "core/sql/engine/way_points.h"

#include <vector>

// A splice is a way point that stands for a run of decisions recorded on another way:
// those from the run's last point back to, not including, the point the run started
// from. Replaying a remembered rule run adds one splice to the way at hand instead of a
// copy of every decision, so the replay costs the same however long the run was (a
// bracket nested in brackets replays a run that holds all the levels inside it).
// A splice's Parent is the way the run was replayed on, its TokenNum the way's token,
// its Data, negative, names its record; it records no decision of its own, so whoever
// reads decisions back walks a way through qvVisitDecisions.
struct TqvWaySplice {
    TqvWayPoint* Last;         // retained by the splice
    const TqvWayPoint* Origin; // an ancestor of Last, alive as long as Last is
};

namespace qvWaySplices {
inline bool IsSplice(const TqvWayPoint* point) {
    return point->Data < 0;
}
// A new splice on start (retained, like NewWayPoint's parent) for the decisions from
// last back to origin; last must differ from origin. Comes with count 0.
TqvWayPoint* New(TqvWayPoint* start, TqvWayPoint* last, const TqvWayPoint* origin);
const TqvWaySplice& Of(const TqvWayPoint* splice);
// Frees the splice's record and hands over its reference to Last.
TqvWayPoint* Detach(TqvWayPoint* splice);
} // namespace qvWaySplices

// Visits the decision points of the way ending at last, newest first, reading spliced
// runs in place, down to stop (not visited). Answers whether stop was met: a null stop
// is met at the root; another one, when the way passes through it.
template <class Visit>
bool qvVisitDecisions(const TqvWayPoint* last, const TqvWayPoint* stop, Visit&& visit) {
    struct TqvResume {
        const TqvWayPoint* Point;
        const TqvWayPoint* Stop;
    };
    std::vector<TqvResume> resume; // allocates only when a splice is met
    const TqvWayPoint* point = last;
    for (;;) {
        while (point == stop) {
            if (resume.empty())
                return true;
            point = resume.back().Point;
            stop = resume.back().Stop;
            resume.pop_back();
        }
        if (point == nullptr)
            return false;
        if (qvWaySplices::IsSplice(point)) {
            resume.push_back({point->Parent, stop});
            const TqvWaySplice& splice = qvWaySplices::Of(point);
            point = splice.Last;
            stop = splice.Origin;
            continue;
        }
        visit(point);
        point = point->Parent;
    }
}
