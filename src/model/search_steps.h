#pragma once

#include <QtGlobal>

// The number of elements the FROM groups have looked at while searching their items and
// links, on this thread. Tests bound it to prove that loading a long join chain does not
// search the whole chain once per join; counting is cheaper than any search it counts.
long long qvSearchSteps();
void qvCountSearchSteps(qsizetype ASteps);
