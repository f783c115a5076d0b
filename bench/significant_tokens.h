#pragma once

// The tokens a parse consumes, counted for throughput in tokens per second.

#include "core/sql/engine/base_scanner.h"

// The significant tokens of the text AScanner was given (no line ends, blanks or
// comments), the end of the text counted as one.
inline int qvSignificantTokens(TqvBaseScanner* AScanner) {
    int count = 0;
    for (int i = 0;; ++i) {
        const TqvToken* token = AScanner->GetToken(i);
        if (token->IsEof())
            return count + 1;
        count += token->kind != qvTokenEol && token->kind != qvTokenBlanks && !token->isComment;
    }
}
