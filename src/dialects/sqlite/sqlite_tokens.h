/*
 * Numbers the tokens of SQLite text and maps keyword text to those numbers at run time or at
 * compile time. Three word lists each cover an unbroken block of kinds, and a word's kind is the
 * first kind of its block plus its position in the list. Seven words outside the lists are tested
 * one by one. qvSQLiteKeywordKind does the search and skKeyword wraps it for constants, while the
 * assertions at the end tie the list sizes to the enum. A change to a list or to the enum
 * therefore has to be made in both.
 */
#pragma once

// Token kinds of the SQLite dialect. The numbers are fixed: the scanner produces them
// and the SQLite grammar tests them.

#include <array>
#include <string_view>

// An unscoped enum over int, so that kinds mix freely with the int results of the keyword
// functions. Inside a keyword block only the border kinds have an enumerator: 19 to 147, for
// instance, have none and are reached through skKeyword or by adding to the first kind.
enum TqvSQLiteTokenKind : int {
    skEof = 0,
    skNewLine = 1,
    skBlank = 2,
    // The words "integer" and "real" do not get kinds 3 and 4. As keywords they close the plain
    // list, with kinds 147 and 148.
    skInteger = 3,
    skReal = 4,
    // Kinds 5 to 8 keep the spelling of a name apart, so the kind alone tells which quotes have to
    // be removed. Code that accepts a name in any spelling has to test all four.
    skIdentifier = 5,
    skBracketIdentifier = 6,    // [name]
    skQuotedIdentifier = 7,     // "name"
    skBackquotedIdentifier = 8, // `name`
    skHexNumber = 9,
    skString = 10,
    skQuestionParameter = 11,
    skColonParameter = 12,
    skAtParameter = 13,
    // The comparison symbols are not together: the ordering ones are 14 to 17, the equality ones
    // 245 to 248. One range test can't cover both groups.
    skGreater = 14,
    skLess = 15,
    skLessEqual = 16,
    skGreaterEqual = 17,
    // Base of the plain keyword block, and the kind of "avg". The five function names at the head
    // of the list take 18 to 22, and "abort" follows with 23.
    skFirstKeyword = 18,
    // The kind of "real", the last plain keyword. It has to move whenever the plain list grows or
    // shrinks, and every later kind with it.
    skLastPlainKeyword = 148,
    skLineComment = 149,
    skBlockComment = 150,
    skSemicolon = 151,
    skComma = 152,
    skLParen = 153,
    skRParen = 154,
    // The word "window" has a kind of its own among the symbols, away from the block that starts
    // at skFilter. It is in none of the lists, so the lookup tests for it separately.
    skWindow = 155,
    skStar = 156,
    skDotStar = 157,
    skAmpersand = 158,
    skBar = 159,
    skShiftLeft = 160,
    skShiftRight = 161,
    skPlus = 162,
    skMinus = 163,
    skConcat = 164, // ||
    skSlash = 165,
    skPercent = 166,
    skBang = 167,
    skTilde = 168,
    // Base of the window keyword block: "over" is 170, "partition" 171, and so on up to
    // "following" at 181.
    skFilter = 169, // filter ... following: 169 to 181
    // Has to stay one past the last window keyword; an assertion below depends on it.
    skLBrace = 182,
    // Only the first of the three has an enumerator; "t" and "ts" are written as skD + 1 and skD +
    // 2, so 184 and 185 have to stay free for them.
    skD = 183, // d, t, ts: 183 to 185
    skRBrace = 186,
    skGuid = 187,
    // A single token, apart from a "?" parameter (11) and from "=" (245).
    skQuestionEqual = 188, // ?=
    // Base of the type keyword block. "int" stands at position 6 and so has kind 195; "rowid",
    // "oid" and "_rowid_" close the block with 239, 240 and 241.
    skCall = 189,          // call ... _rowid_: 189 to 241
    // Has to stay one past "_rowid_", the last of the type keywords.
    skDot = 242,
    // Not part of the type block, although "date" (203), "time" (220) and "timestamp" (222) are. A
    // range test from skCall to skDot misses it.
    skDatetime = 243,
    skPath = 244,
    skEqual = 245,
    // "=" and "==" are different kinds, as are "<>" and "!=". A rule that takes either spelling
    // has to name both.
    skDoubleEqual = 246, // ==
    skNotEqual = 247,    // <>
    skBangEqual = 248,   // !=
    // The highest kind. The keyword lookup never returns it: an unknown word gives -1 instead.
    skNoSymbol = 249
};

// The keywords of kinds 18 to 148, lower case, in kind order.
inline constexpr std::array<std::string_view, 131> kqvSQLitePlainKeywords = {"avg",
                                                                             "min",
                                                                             "max",
                                                                             "sum",
                                                                             "count",
                                                                             "abort",
                                                                             "action",
                                                                             "add",
                                                                             "after",
                                                                             "all",
                                                                             "alter",
                                                                             "analyze",
                                                                             "and",
                                                                             "as",
                                                                             "asc",
                                                                             "attach",
                                                                             "autoincrement",
                                                                             "before",
                                                                             "begin",
                                                                             "between",
                                                                             "by",
                                                                             "cascade",
                                                                             "case",
                                                                             "cast",
                                                                             "check",
                                                                             "collate",
                                                                             "column",
                                                                             "commit",
                                                                             "conflict",
                                                                             "constraint",
                                                                             "create",
                                                                             "cross",
                                                                             "current_date",
                                                                             "current_time",
                                                                             "current_timestamp",
                                                                             "database",
                                                                             "default",
                                                                             "deferrable",
                                                                             "deferred",
                                                                             "delete",
                                                                             "desc",
                                                                             "detach",
                                                                             "distinct",
                                                                             "drop",
                                                                             "each",
                                                                             "else",
                                                                             "end",
                                                                             "escape",
                                                                             "except",
                                                                             "exclusive",
                                                                             "exists",
                                                                             "explain",
                                                                             "fail",
                                                                             "for",
                                                                             "foreign",
                                                                             "from",
                                                                             "full",
                                                                             "glob",
                                                                             "group",
                                                                             "having",
                                                                             "if",
                                                                             "ignore",
                                                                             "immediate",
                                                                             "in",
                                                                             "index",
                                                                             "indexed",
                                                                             "initially",
                                                                             "inner",
                                                                             "insert",
                                                                             "instead",
                                                                             "intersect",
                                                                             "into",
                                                                             "is",
                                                                             "isnull",
                                                                             "join",
                                                                             "key",
                                                                             "left",
                                                                             "like",
                                                                             "limit",
                                                                             "match",
                                                                             "natural",
                                                                             "no",
                                                                             "not",
                                                                             "notnull",
                                                                             "null",
                                                                             "of",
                                                                             "offset",
                                                                             "on",
                                                                             "or",
                                                                             "order",
                                                                             "outer",
                                                                             "plan",
                                                                             "pragma",
                                                                             "primary",
                                                                             "query",
                                                                             "raise",
                                                                             "recursive",
                                                                             "references",
                                                                             "regexp",
                                                                             "reindex",
                                                                             "release",
                                                                             "rename",
                                                                             "replace",
                                                                             "restrict",
                                                                             "right",
                                                                             "rollback",
                                                                             "row",
                                                                             "savepoint",
                                                                             "select",
                                                                             "set",
                                                                             "table",
                                                                             "temp",
                                                                             "temporary",
                                                                             "then",
                                                                             "to",
                                                                             "transaction",
                                                                             "trigger",
                                                                             "union",
                                                                             "unique",
                                                                             "update",
                                                                             "using",
                                                                             "vacuum",
                                                                             "values",
                                                                             "view",
                                                                             "virtual",
                                                                             "when",
                                                                             "where",
                                                                             "with",
                                                                             "without",
                                                                             "integer",
                                                                             "real"};

// The keywords of kinds 169 to 181 (window frames).
inline constexpr std::array<std::string_view, 13> kqvSQLiteWindowKeywords = {
    "filter",  "over", "partition", "range",     "rows",      "groups",   "exclude",
    "current", "ties", "others",    "unbounded", "preceding", "following"};

// The keywords of kinds 189 to 241 (ODBC calls, type names and row ids).
inline constexpr std::array<std::string_view, 53> kqvSQLiteTypeKeywords = {
    "call",    "fn",      "bigint",    "int8",    "bigserial", "serial8",   "int",
    "int4",    "bool",    "boolean",   "box",     "bytea",     "cidr",      "circle",
    "date",    "double",  "precision", "float8",  "inet",      "line",      "lseg",
    "macaddr", "money",   "point",     "polygon", "float4",    "smallint",  "int2",
    "serial",  "serial4", "text",      "time",    "timetz",    "timestamp", "timestamptz",
    "bit",     "varying", "varbit",    "char",    "character", "varchar",   "interval",
    "float",   "nchar",   "nvarchar",  "binary",  "varbinary", "decimal",   "numeric",
    "zone",    "rowid",   "oid",       "_rowid_"};

// The kind of a keyword of the three lists, by its lower-case text; -1 for another text.
constexpr int qvSQLiteKeywordKind(std::string_view AWord) {
    // The match is exact and case-sensitive, so the caller lowers the text first: "select" is at
    // position 108 and gives 126, while "SELECT" gives -1. An ordinary name passes through all 197
    // list entries and the seven single tests before it is turned down.
    for (std::size_t i = 0; i < kqvSQLitePlainKeywords.size(); ++i)
        if (kqvSQLitePlainKeywords[i] == AWord)
            return skFirstKeyword + int(i);
    // The position in the list is the kind, so a word inserted in the middle shifts the kinds of
    // all the words after it. "rows" is at position 4 and gives 173.
    for (std::size_t i = 0; i < kqvSQLiteWindowKeywords.size(); ++i)
        if (kqvSQLiteWindowKeywords[i] == AWord)
            return skFilter + int(i);
    // Same rule with the base 189: "date" is at position 14 and gives 203.
    for (std::size_t i = 0; i < kqvSQLiteTypeKeywords.size(); ++i)
        if (kqvSQLiteTypeKeywords[i] == AWord)
            return skCall + int(i);
    // From here on come the words whose kinds lie outside the three blocks. Each needs its own
    // test, and a new one of this sort needs a line here as well as an enumerator.
    if (AWord == "window")
        return skWindow;
    if (AWord == "d")
        return skD;
    // Kind 184, which has no enumerator of its own.
    if (AWord == "t")
        return skD + 1;
    // Kind 185, the last before skRBrace.
    if (AWord == "ts")
        return skD + 2;
    if (AWord == "guid")
        return skGuid;
    // Whole words are compared, so "datetime" is not caught by "date" in the type list and does
    // reach this test.
    if (AWord == "datetime")
        return skDatetime;
    if (AWord == "path")
        return skPath;
    // No kind is negative, skEof being 0, so -1 can't be mistaken for one.
    return -1;
}

// The kind of a keyword known to be in the lists (a compile-time constant in the grammar).
consteval int skKeyword(std::string_view AWord) {
    // Being consteval, the function has to be evaluated by the compiler: skKeyword("select") is
    // simply the constant 126 and costs nothing at run time.
    const int kind = qvSQLiteKeywordKind(AWord);
    // A throw can't be part of a constant expression, so reaching it stops the build. A misspelt
    // or upper-case word, such as skKeyword("Select"), is thus found when the grammar is compiled
    // and not when a query is parsed.
    if (kind < 0)
        throw "not a SQLite keyword";
    return kind;
}

// 18 + 131 - 1 = 148. The check sees the declared array size and not the words: with too few words
// for that size, the last entries would be empty strings and the check would still pass, so change
// the size together with the list.
static_assert(skFirstKeyword + int(kqvSQLitePlainKeywords.size()) - 1 == skLastPlainKeyword);
// 169 + 13 = 182: the window keywords end right before "{", with neither a gap nor an overlap.
static_assert(skFilter + int(kqvSQLiteWindowKeywords.size()) == skLBrace);
// 189 + 53 = 242: the type keywords end right before the dot. Without this check, an added type
// name could share its number with skDot and the two tokens could not be told apart.
static_assert(skCall + int(kqvSQLiteTypeKeywords.size()) == skDot);
