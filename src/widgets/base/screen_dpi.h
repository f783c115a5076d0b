#pragma once

// The screen resolution the visual parts scale their sizes to. Sizes in the code are given
// for 96 dots per inch; ScaleByScreenDPI turns them into pixels of the screen in use.
//
// The resolution is the primary screen's logical dots per inch (96 without a screen),
// unless a fixed value was set: tests set 96, 120 or 144 to check the sizes the controls
// take on such screens. Read and written on the main thread.

// The dots per inch the sizes in the code are given for.
constexpr int kDesignPixelsPerInch = 96;

// The dots per inch sizes are scaled to.
int qvScreenPixelsPerInch();
// Fixes the dots per inch to AValue (above 0); 0 follows the primary screen again.
void qvSetScreenPixelsPerInch(int AValue);

// APixels given for 96 dots per inch, scaled to the screen and rounded to the nearest
// integer, halves away from zero (30 gives 38 at 120 dots per inch).
int ScaleByScreenDPI(int APixels);

// ANumber * AMultiplier / ADivisor rounded to the nearest integer, halves away from zero;
// a divisor below 1 raises EqvException.
int qvMulDiv(int ANumber, int AMultiplier, int ADivisor);
