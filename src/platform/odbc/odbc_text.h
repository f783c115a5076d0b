#pragma once

#include <sqltypes.h>

#include <QString>

// ODBC's wide characters are UTF-16 code units here, as QString's are, so texts
// cross the boundary without conversion.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC must use 2-byte SQLWCHAR");

// Text's characters for an ODBC input argument; valid while Text lives.
inline SQLWCHAR* qvSQLW(const QString& text) {
    return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16()));
}

inline QString qvFromSQLW(const SQLWCHAR* chars, qsizetype count) {
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(chars), count);
}
