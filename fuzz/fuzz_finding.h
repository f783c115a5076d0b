#pragma once

// What the libFuzzer targets share: the input as text, and the stop on a finding, which
// prints both sides of the broken comparison and aborts so that libFuzzer keeps the input.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

inline QString qvFuzzText(const std::uint8_t* AData, std::size_t ASize) {
    return QString::fromUtf8(reinterpret_cast<const char*>(AData), qsizetype(ASize));
}

[[noreturn]] inline void qvFuzzFinding(const QString& AWhat, const QString& AFirst,
                                       const QString& ASecond) {
    std::fprintf(stderr, "%s\n--- first:\n%s\n--- second:\n%s\n", AWhat.toUtf8().constData(),
                 AFirst.toUtf8().constData(), ASecond.toUtf8().constData());
    std::abort();
}
