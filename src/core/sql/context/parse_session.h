#pragma once

#include "core/sql/engine/base_parser.h"
#include "core/sql/engine/base_scanner.h"
#include "core/sql/provider/syntax_provider.h"

#include <QString>

#include <memory>

// One parse of one text: the dialect's scanner on the text and its parser on that
// scanner, both freed with the session (the parser first).
class TqvParseSession {
public:
    // With AAllowSpaces off, blanks and comments make the text invalid.
    TqvParseSession(TqvBaseSyntaxProvider* AProvider, TqvBaseSQLContext* AContext,
                    const QString& AText, bool AAllowSpaces = true)
        : fScanner(AProvider->CreateScanner()) {
        if (!AAllowSpaces) {
            fScanner->SetAllowComments(false);
            fScanner->SetAllowSpaces(false);
        }
        fScanner->Init(AText);
        fParser = AProvider->CreateParser(fScanner.get(), AContext);
    }

    TqvBaseScanner* Scanner() const { return fScanner.get(); }
    TqvBaseParser* Parser() const { return fParser.get(); }

    // Drives one entry pair of the parser; null when the text does not parse.
    template <class T>
    std::unique_ptr<T> Run(void (TqvBaseParser::*AWayCalc)(TqvWayPointsList&),
                           T* (TqvBaseParser::*ABuild)()) {
        TqvBaseParser* parser = fParser.get();
        return parser->Run([&](TqvWayPointsList& ways) { (parser->*AWayCalc)(ways); },
                           [&] { return std::unique_ptr<T>((parser->*ABuild)()); });
    }

    // After a failed Run: the first significant token after the furthest one matched.
    TqvToken* BadToken() const { return fScanner->GetToken(fParser->BadToken()); }

private:
    std::unique_ptr<TqvBaseScanner> fScanner;
    std::unique_ptr<TqvBaseParser> fParser;
};
