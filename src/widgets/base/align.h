#pragma once

// Where a child control sits inside its parent (TqvAlignLayout): docked to an edge and
// stretched along it, filling what the docked ones leave, or placed by hand.
enum TqvAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
