#pragma once

#include <QString>

// The identifier inside its quotes: when text is longer than beginQuote and starts
// with it (ignoring case), the characters after it up to the last one (taken to be
// the end quote), with every doubled endQuote made single. Otherwise text unchanged.
// text and beginQuote must not be empty; endQuote is one character.
QString UnquoteIdentifier(const QString& text, const QString& beginQuote, const QString& endQuote);

// beginQuote + name with every endQuote doubled + endQuote. name must not be empty.
QString QuoteIdentifierText(const QString& name, const QString& beginQuote,
                            const QString& endQuote);
