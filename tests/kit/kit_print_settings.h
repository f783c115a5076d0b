#pragma once

#include <functional>
#include <span>

class TSQLBuilderPiped;

// A named setting of the piped builder, which the golden print file covers.
struct TqvKitPrintSetting {
    const char* Name;
    std::function<void(TSQLBuilderPiped&)> Setup;
};

// The settings, in the order of the golden print file: the defaults, letter case,
// quoting and optional keywords, margins, dynamic indents and line layouts. The fast
// builder, which has no settings, comes before them in the file as "fast".
std::span<const TqvKitPrintSetting> qvKitPrintSettings();
