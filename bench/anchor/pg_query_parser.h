#pragma once

// PostgreSQL's own parser (libpg_query), the anchor the PostgreSQL dialect's speed is read
// against: its raw parse, and that parse with its deparse of the raw tree, as the server's
// parser runs them, each inside a memory context of its own that is freed after it.

#include <QByteArray>

class TqvPgQueryParser {
public:
    // Whether PostgreSQL's parser reads AText as exactly one SELECT and writes it back;
    // only such text is measured. Slow: for choosing the statements, not for timing.
    // EqvException when the library's raw tree is not laid out as this code reads it
    // (its deparse of the raw tree differs from its deparse through protobuf).
    static bool ReadsOneSelect(const QByteArray& AText);

    // The raw parse of AText (zero-terminated); its tree is freed with its memory context.
    // Returns the number of statements read; 0 on an error.
    static int Parse(const QByteArray& AText);
    // The raw parse of a text ReadsOneSelect accepts and the deparse of its tree; returns the
    // length of the SQL written.
    static int ParseDeparse(const QByteArray& AText);
};
