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

// Whether the character opens or closes a quoted name or a string in one of the dialects
// (", `, [ ], '). No unquoted name starts or ends with one: a text that does, even one the
// scanner reads as a single quoted name, stands for some other name when written unquoted.
inline bool qvIsQuoteMark(QChar c) {
    return c == u'"' || c == u'`' || c == u'[' || c == u']' || c == u'\'';
}
