#pragma once

// What the scanner tests of every dialect compare: the tokens a scanner reads from a
// text, each with its kind, text and whether it is cut short. Where a token starts and
// whether it is a comment come along for the tests that look at them; == compares only
// kind, text and cut.

#include "core/sql/engine/base_scanner.h"
#include "qt_print.h"

#include <QString>

#include <iosfwd>
#include <memory>
#include <vector>

struct TqvKitScanned {
    int Kind = 0;
    QString Text;
    bool Partial = false;
    bool Comment = false;
    int Line = 0;
    int Column = 0;

    bool operator==(const TqvKitScanned& AOther) const {
        return Kind == AOther.Kind && Text == AOther.Text && Partial == AOther.Partial;
    }
};

void PrintTo(const TqvKitScanned& AToken, std::ostream* AOut);

// Every token the scanner read but the end of input.
std::vector<TqvKitScanned> qvKitTokens(TqvBaseScanner& AScanner);

// Every token of the text but the end of input, read by a fresh TScanner.
template <class TScanner>
std::vector<TqvKitScanned> qvKitScan(const QString& AText) {
    std::unique_ptr<TScanner> scanner = TqvBaseScanner::Create<TScanner>();
    scanner->Init(AText);
    return qvKitTokens(*scanner);
}
