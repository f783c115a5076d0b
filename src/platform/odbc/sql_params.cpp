/*
 * Rewrites SQL with named parameters into SQL with "?" markers in one pass from left to right.
 * Each step finds the end of one piece: a parameter is replaced and its name noted, other pieces
 * are copied.
 */
#include "platform/odbc/sql_params.h"

namespace {

bool IsNameChar(QChar c) {
    return c.isLetterOrNumber() || c == '_';
}

// The index just past the quoted text that starts at From with Quote; a doubled
// quote stands for itself. An unterminated quote runs to the end.
qsizetype SkipQuoted(const QString& sql, qsizetype from, QChar quote) {
    qsizetype i = from + 1;
    while (i < sql.size()) {
        if (sql[i] == quote) {
            // In 'it''s' the inner two quotes are skipped as a pair; the last one ends the text.
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return i;
}

qsizetype SkipLineComment(const QString& sql, qsizetype from) {
    // The line break itself is left to the main loop.
    const qsizetype end = sql.indexOf('\n', from);
    return end < 0 ? sql.size() : end;
}

qsizetype SkipBlockComment(const QString& sql, qsizetype from) {
    const qsizetype end = sql.indexOf(QStringLiteral("*/"), from + 2);
    return end < 0 ? sql.size() : end + 2;
}

} // namespace

TqvParsedSQL qvParseSQLParams(const QString& sql) {
    TqvParsedSQL result;
    result.Text.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        const QChar next = i + 1 < sql.size() ? sql[i + 1] : QChar();
        qsizetype end = i + 1;
        // Both colons of "x::int" are consumed together below, so the second cannot start a
        // parameter.
        if (c == '\'' || c == '"' || c == '`')
            end = SkipQuoted(sql, i, c);
        else if (c == '-' && next == '-')
            end = SkipLineComment(sql, i);
        else if (c == '/' && next == '*')
            end = SkipBlockComment(sql, i);
        else if (c == ':' && next == ':')
            end = i + 2;
        else if (c == ':' && IsNameChar(next)) {
            end = i + 1;
            while (end < sql.size() && IsNameChar(sql[end]))
                ++end;
            // "a = :id" adds id and becomes "a = ?".
            result.Names.append(sql.mid(i + 1, end - i - 1));
            result.Text.append('?');
            i = end;
            continue;
        }
        result.Text.append(QStringView(sql).mid(i, end - i));
        i = end;
    }
    return result;
}
