#pragma once

// How GoogleTest shows Qt texts in failure messages: quoted, in UTF-8. The one definition
// for every test program (GoogleTest finds it by argument-dependent lookup, so it lives
// in QString's namespace, the global one).

#include <QString>

#include <ostream>

inline void PrintTo(const QString& AText, std::ostream* AStream) {
    *AStream << '"' << AText.toStdString() << '"';
}
