/*
 * Splits a connection string into an ordered list of key and value pairs and writes such a list
 * back as an ODBC string. Parsing uses a reader whose position only moves forward over the text,
 * and malformed text raises instead of giving a partial list. Lookups ignore letter case and take
 * the first match, with a null text standing for a missing key.
 */
#include "platform/ado/connection_string.h"

#include "platform/data/database_error.h"
#include "platform/runtime/format.h"

namespace {

class TqvConnectionStringReader {
public:
    explicit TqvConnectionStringReader(const QString& text)
        : fText(text) {}

    QList<QPair<QString, QString>> ReadPairs() {
        QList<QPair<QString, QString>> pairs;
        for (;;) {
            // Empty segments are skipped, so ";;A=1; " gives one pair and a trailing separator is
            // no error.
            while (fPos < fText.size() && (fText[fPos] == ';' || fText[fPos].isSpace()))
                ++fPos;
            if (fPos >= fText.size())
                return pairs;
            const QString key = ReadKey();
            QString value = ReadValue(key);
            // Contains() takes a null value for a missing key, so a null read here becomes a
            // non-null text: after "Server=" the key still counts as present.
            pairs.append({key, value.isNull() ? QString("") : value});
        }
    }

private:
    QString ReadKey() {
        const qsizetype start = fPos;
        while (fPos < fText.size() && fText[fPos] != '=' && fText[fPos] != ';')
            ++fPos;
        const QString key = fText.mid(start, fPos - start).trimmed();
        // The key stops at ';' as well, so "Driver;Database=x" raises for "Driver" instead of
        // taking "Driver;Database" as one key.
        if (fPos >= fText.size() || fText[fPos] != '=')
            throw EqvDatabaseError(
                qvFormat("Malformed connection string: \"%s\" has no value", {key}));
        ++fPos;
        return key;
    }

    QString ReadValue(const QString& key) {
        while (fPos < fText.size() && fText[fPos].isSpace() && fText[fPos] != ';')
            ++fPos;
        if (fPos >= fText.size())
            return QString();
        const QChar open = fText[fPos];
        if (open == '{')
            return ReadEnclosed(key, '}');
        if (open == '"' || open == '\'')
            return ReadEnclosed(key, open);
        const qsizetype start = fPos;
        // Only ';' ends a bare value; an '=' inside belongs to it, so "Key=a=b" gives "a=b".
        while (fPos < fText.size() && fText[fPos] != ';')
            ++fPos;
        return fText.mid(start, fPos - start).trimmed();
    }

    // A value between Open and Close; Close doubled stands for itself.
    QString ReadEnclosed(const QString& key, QChar close) {
        QString value;
        ++fPos;
        for (;;) {
            if (fPos >= fText.size())
                throw EqvDatabaseError(qvFormat(
                    "Malformed connection string: the value of \"%s\" is not closed", {key}));
            const QChar c = fText[fPos++];
            if (c != close) {
                value.append(c);
                continue;
            }
            // A doubled closing character adds one and reading goes on: "{a}}b}" gives "a}b".
            if (fPos < fText.size() && fText[fPos] == close) {
                value.append(c);
                ++fPos;
                continue;
            }
            break;
        }
        // Only blanks may stand between the closing character and the next ';' or the end: "{a} ;"
        // passes, "{a}b" raises.
        while (fPos < fText.size() && fText[fPos].isSpace())
            ++fPos;
        if (fPos < fText.size() && fText[fPos] != ';')
            throw EqvDatabaseError(
                qvFormat("Malformed connection string: text follows the value of \"%s\"", {key}));
        return value;
    }

    // A reference, so the text must outlive the reader; Parse() uses the reader within a single
    // expression.
    const QString& fText;
    qsizetype fPos = 0;
};

// A value written bare must read back as itself: it holds no separator or brace, no
// blank at either end that reading would trim, and no quote in front that reading would
// take for the start of a quoted value.
bool NeedsBraces(const QString& value) {
    // Must come first, as front() and back() need at least one character.
    if (value.isEmpty())
        return false;
    const QChar first = value.front();
    return value.contains(';') || value.contains('{') || value.contains('}') || first.isSpace() ||
           value.back().isSpace() || first == '"' || first == '\'';
}

} // namespace

TqvConnectionString TqvConnectionString::Parse(const QString& text) {
    TqvConnectionString result;
    result.fPairs = TqvConnectionStringReader(text).ReadPairs();
    return result;
}

QString TqvConnectionString::Value(const QString& key) const {
    for (const auto& pair : fPairs)
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return pair.second;
    return QString();
}

bool TqvConnectionString::Contains(const QString& key) const {
    return !Value(key).isNull();
}

void TqvConnectionString::SetValue(const QString& key, const QString& value) {
    // Changes the pair that Value() finds and keeps its place in the order; a new key goes to the
    // end.
    for (auto& pair : fPairs)
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0) {
            pair.second = value;
            return;
        }
    fPairs.append({key, value});
}

void TqvConnectionString::Remove(const QString& key) {
    // Removes duplicates too; otherwise a later pair with the same key would become the one
    // Value() returns.
    fPairs.removeIf([&](const QPair<QString, QString>& pair) {
        return pair.first.compare(key, Qt::CaseInsensitive) == 0;
    });
}

QString TqvConnectionString::ToODBC() const {
    QStringList parts;
    for (const auto& [key, value] : fPairs) {
        // Only '}' is doubled, since '{' has no meaning inside braces: "a;b}c" is written as
        // "{a;b}}c}" and reads back unchanged. The replacement works on a copy, so the stored pair
        // keeps its plain value.
        const QString written = NeedsBraces(value)
                                    ? QStringLiteral("{%1}").arg(QString(value).replace(
                                          QStringLiteral("}"), QStringLiteral("}}")))
                                    : value;
        parts.append(key + '=' + written);
    }
    return parts.join(';');
}
