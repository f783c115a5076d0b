#pragma once

// Runs a test at a fixed screen resolution and restores the screen's own afterwards.

#include "widgets/base/screen_dpi.h"

class TScreenDpiScope {
public:
    explicit TScreenDpiScope(int APixelsPerInch) { qvSetScreenPixelsPerInch(APixelsPerInch); }
    ~TScreenDpiScope() { qvSetScreenPixelsPerInch(0); }
    TScreenDpiScope(const TScreenDpiScope&) = delete;
    TScreenDpiScope& operator=(const TScreenDpiScope&) = delete;
};
