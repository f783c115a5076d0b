#pragma once

// The two scanners of the MySQL dialect. MYSQLScanner reads a text between double
// quotes as a string, as a server in the default quoting mode does; MYSQLANSIScanner
// reads it as a quoted name, as a server with ANSI quotes does. Both give the same
// token kinds, so one parser serves both. Nothing is raised: a string or quoted name
// cut off by the end of the text, "0x" without digits, an exponent without digits
// and a lone "!" come back marked partial.

#include "core/sql/engine/shaped_scanner.h"

#include <cstdint>

class MYSQLScanner : public TqvShapedScanner {
public:
    MYSQLScanner();
    void LookupKeyword(TqvToken& AToken) override;

protected:
    MYSQLScanner(const TqvScannerShapes& AShapes);
    std::uint64_t KeywordsKey() const override;
    // A string between single (or, here, double) quotes, or a national one after its N:
    // a backslash keeps the character after it inside (a quote or another backslash), a
    // doubled quote stands for one.
    bool ReadSpecial(TqvToken& AToken, const TqvShape& AShape) override;
};

class MYSQLANSIScanner : public MYSQLScanner {
public:
    MYSQLANSIScanner();
    void LookupKeyword(TqvToken& AToken) override;

protected:
    std::uint64_t KeywordsKey() const override;
};
