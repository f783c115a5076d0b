/*
 * Tries the path's strings one by one, each Depth consecutive set pointers, until one holds every
 * token's kind in turn.
 */
#include "core/sql/engine/lookahead_tables.h"

bool TqvPathsAhead::Fits(int path, const int* kinds) const {
    for (int string = First[path]; string < First[path + 1]; ++string) {
        const TqvKindSet* const* sets = Strings + string * Depth;
        int i = 0;
        while (i < Depth && sets[i]->Contains(kinds[i]))
            ++i;
        if (i == Depth)
            return true;
    }
    return false;
}
