#pragma once

// How deeply brackets, sub-queries and derived tables may nest in one statement. The
// parser refuses a deeper text with a clear error, so every recursive walk that follows
// (printing, cloning, freeing, visiting, fix-up, model loading and its notifications)
// runs at most this deep and fits the stack of the main thread and of the
// metadata-loading thread with room to spare.
inline constexpr int kqvMaxNestingDepth = 256;
