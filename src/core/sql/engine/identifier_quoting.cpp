#include "core/sql/engine/identifier_quoting.h"

#include "platform/runtime/exceptions.h"

QString UnquoteIdentifier(const QString& text, const QString& beginQuote, const QString& endQuote) {
    QV_ASSERT(!text.isEmpty());
    QV_ASSERT(!beginQuote.isEmpty());
    QV_ASSERT(endQuote.size() == 1);
    if (text.size() <= beginQuote.size() || !text.startsWith(beginQuote, Qt::CaseInsensitive))
        return text;
    const QChar quote = endQuote.at(0);
    const qsizetype last = text.size() - 1; // the end quote, not tested
    QString result;
    result.reserve(last - beginQuote.size());
    for (qsizetype i = beginQuote.size(); i < last; ++i) {
        const QChar c = text.at(i);
        result.append(c);
        if (c == quote && i + 1 < text.size() && text.at(i + 1) == quote)
            ++i;
    }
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
