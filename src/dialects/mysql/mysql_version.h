#pragma once

// The MySQL provider's version numbers: major * 10000, plus the minor number * 1000
// when it has one digit or * 100 when it has two, plus the patch number * 10 when it
// has one digit or * 1 when it has two ("8.0.12" is 80012, "5.7.21" is 57021, "5.0.1"
// is 50010, "4.1" is 41000).

#include <QString>

inline constexpr int kqvMySqlDefaultVersion = 80012;

// The number of a version text. Each part is the run of digits it starts with, and the
// characters after the digit runs are skipped, as the catalog's own reader skips them
// ("5.7.21-log" is 57021). A text without a major number raises EqvException ending
// " is invalid version value".
int qvParseMySqlVersion(const QString& AText);
// The shortest text that reads back as AVersion.
QString qvFormatMySqlVersion(int AVersion);
// The number of the version the catalog reader reports as major * 10000 + minor * 100
// + patch.
int qvMySqlVersionFromCatalog(int ACatalogVersion);
