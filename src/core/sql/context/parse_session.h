#pragma once

#include "core/sql/ast/nodes_made.h"
#include "core/sql/context/node_registry_hold.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/context/tree_depth.h"
#include "core/sql/engine/base_parser.h"
#include "core/sql/engine/base_scanner.h"
#include "core/sql/engine/nesting_limit.h"
#include "core/sql/provider/syntax_provider.h"

#include <QString>

#include <cstdint>
#include <memory>

// One parse of one text: the dialect's scanner on the text and its parser on that
// scanner, either made for the session and freed with it (the parser first), or
// borrowed from an owner that keeps them for the next parse.
class TqvParseSession {
public:
    // With AAllowSpaces off, blanks and comments make the text invalid.
    TqvParseSession(TqvBaseSyntaxProvider* AProvider, TqvBaseSQLContext* AContext,
                    const QString& AText, bool AAllowSpaces = true)
        : fOwnScanner(AProvider->CreateScanner()) {
        if (!AAllowSpaces) {
            fOwnScanner->SetAllowComments(false);
            fOwnScanner->SetAllowSpaces(false);
        }
        fOwnScanner->Init(AText);
        fOwnParser = AProvider->CreateParser(fOwnScanner.get(), AContext);
        fScanner = fOwnScanner.get();
        fParser = fOwnParser.get();
    }
    // Borrows a scanner and the parser reading it, and starts the scanner on the text.
    TqvParseSession(TqvBaseScanner* AScanner, TqvBaseParser* AParser, const QString& AText)
        : fScanner(AScanner)
        , fParser(AParser) {
        fScanner->Init(AText);
    }
    TqvParseSession(const TqvParseSession&) = delete;
    TqvParseSession& operator=(const TqvParseSession&) = delete;

    TqvBaseScanner* Scanner() const { return fScanner; }
    TqvBaseParser* Parser() const { return fParser; }

    // Drives one entry pair of the parser, in one pass where the text allows it; null
    // when the text does not parse, EqvSQLError when it nests too deeply. The context's node
    // registry is held meanwhile: a parse makes nodes by the thousand. A tree of as many
    // inner nodes as kqvMaxTreeDepth is measured: a chain of operators nests once per
    // operator without the parser recursing.
    template <class T>
    std::unique_ptr<T> Run(void (TqvBaseParser::*AWayCalc)(TqvWayPointsList&),
                           std::unique_ptr<T> (TqvBaseParser::*ABuild)()) {
        TqvBaseParser* parser = fParser;
        parser->CheckNesting();
        TqvBaseSQLContext* context = parser->SQLContext();
        const TqvNodeRegistryHold registryHold(context);
        const TqvNodesMade madeBefore = tqvNodesMade;
        std::unique_ptr<T> result =
            parser->RunInOnePass([&](TqvWayPointsList& ways) { (parser->*AWayCalc)(ways); },
                                 [&] { return (parser->*ABuild)(); });
        const std::uint64_t innerNodes = tqvNodesMade.InnerSince(madeBefore);
        if (result && innerNodes >= std::uint64_t(kqvMaxTreeDepth))
            qvRefuseTooDeepTree(result.get(), innerNodes,
                                *fScanner->GetToken(parser->FirstSignificantToken()));
        return result;
    }

    // After a failed Run: the first significant token after the furthest one matched.
    TqvToken* BadToken() const { return fScanner->GetToken(fParser->BadToken()); }

private:
    std::unique_ptr<TqvBaseScanner> fOwnScanner;
    std::unique_ptr<TqvBaseParser> fOwnParser;
    TqvBaseScanner* fScanner = nullptr;
    TqvBaseParser* fParser = nullptr;
};
