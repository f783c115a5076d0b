#pragma once

// MySQL string literals as a dialog edits them: the text between the quotes, as typed,
// with MySQL's backslash escapes left as they stand ("\t" stays a backslash and a t),
// and back. A quote inside the text is doubled when it is written, so that the literal
// reads back as the same text; a quote escaped with a backslash stays as it is.

#include <QString>

// The text between the quotes of ALiteral ('...' or "..."), each doubled quote of the
// literal's own kind made single; any other text comes back unchanged.
QString qvMySqlStringText(const QString& ALiteral);
// AText between single quotes: a lone quote doubled, a backslash with the character
// after it kept, and a backslash that ends the text doubled, so that it cannot escape
// the closing quote.
QString qvMySqlStringLiteral(const QString& AText);
