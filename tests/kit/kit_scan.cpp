/*
 * Copies a scanner's tokens into plain records and gives gtest a readable form of them.
 */
#include "kit/kit_scan.h"

#include <ostream>

void PrintTo(const TqvKitScanned& AToken, std::ostream* AOut) {
    *AOut << "{" << AToken.Kind << ", \"" << AToken.Text.toStdString() << "\""
          << (AToken.Partial ? ", partial" : "") << "}";
}

std::vector<TqvKitScanned> qvKitTokens(TqvBaseScanner& AScanner) {
    std::vector<TqvKitScanned> tokens;
    const int count = AScanner.Count();
    // Stops one short because the last token is the end of input; a count of 1 gives an empty
    // list.
    for (int i = 0; i + 1 < count; ++i) {
        const TqvToken* token = AScanner.GetToken(i);
        tokens.push_back({token->kind, token->val, token->partial, token->isComment,
                          token->pos.line, token->pos.col});
    }
    return tokens;
}
