#include "core/sql/engine/identifier_quoting.h"

#include "platform/runtime/exceptions.h"

QString UnquoteIdentifier(const QString& text, const QString& beginQuote, const QString& endQuote) {
    QV_ASSERT(!text.isEmpty());
    QV_ASSERT(!beginQuote.isEmpty());
    QV_ASSERT(endQuote.size() == 1);
    if (text.size() <= beginQuote.size() || !text.startsWith(beginQuote, Qt::CaseInsensitive))
        return text;
    const QChar quote = endQuote.at(0);
    const QStringView whole(text);
    const qsizetype last = text.size() - 1; // the end quote, not tested
    qsizetype from = beginQuote.size();
    qsizetype at = whole.first(last).indexOf(quote, from);
    // Most names hold no end quote: the characters between the quotes, in one copy.
    if (at < 0)
        return whole.sliced(from, last - from).toString();
    QString result;
    result.reserve(last - from);
    while (at >= 0) {
        // Up to and with the quote; a quote right after it (the end quote too) is its double.
        result.append(whole.sliced(from, at + 1 - from));
        from = at + 1;
        if (from < text.size() && text.at(from) == quote)
            ++from;
        at = from < last ? whole.first(last).indexOf(quote, from) : -1;
    }
    if (from < last)
        result.append(whole.sliced(from, last - from));
    return result;
}

QString QuoteIdentifierText(const QString& name, const QString& beginQuote,
                            const QString& endQuote) {
    QV_ASSERT(!name.isEmpty());
    QString doubled = name;
    if (!endQuote.isEmpty())
        doubled.replace(endQuote, endQuote + endQuote, Qt::CaseSensitive);
    return beginQuote + doubled + endQuote;
}
