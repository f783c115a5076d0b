/*
 * Holds the token kinds and keyword tables of six SQL dialects to fixed numbers, in two stages.
 * Compile-time assertions pin the kinds that have names of their own, so a shifted one breaks the
 * build. Keywords are too many to list, so a test reduces each dialect's table to an entry count
 * and a digest of spellings and kinds, and compares both with stored values. The numbers belong to
 * one dialect at a time: 5 is an identifier in the universal set but an integer in the PostgreSQL
 * one.
 */
#include "dialects/mssql/mssql_token_tables.h"
#include "dialects/mysql/mysql_token_tables.h"
#include "dialects/oracle/oracle_token_tables.h"
#include "dialects/postgresql/postgresql_token_tables.h"
#include "dialects/sqlite/sqlite_token_tables.h"
#include "dialects/universal/universal_token_tables.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

// The token kinds keep their numbers: tests, stored decisions and the providers name them.
// Every dialect's tokens block spells them; these are the numbers it must give.
namespace {

// universal
static_assert(ukEof == 0);
// Kinds 0, 1 and 2 mean end of input, line break and blank in all six dialects; from 3 on the sets
// differ.
static_assert(ukNewLine == 1);
static_assert(ukBlank == 2);
static_assert(ukInteger == 3);
static_assert(ukReal == 4);
static_assert(ukIdentifier == 5);
static_assert(ukBracketIdentifier == 6);
static_assert(ukQuotedIdentifier == 7);
static_assert(ukBackquotedIdentifier == 8);
static_assert(ukHexNumber == 9);
static_assert(ukString == 10);
static_assert(ukQuestionParameter == 11);
static_assert(ukColonParameter == 12);
static_assert(ukAtParameter == 13);
static_assert(ukDot == 14);
static_assert(ukComma == 15);
static_assert(ukFirstKeyword == 16);
static_assert(ukEndExec == 113);
// The range from ukFirstKeyword to ukLastKeyword has 385 numbers, yet the table is expected to
// hold 387 entries. Kinds such as ukT at 416 and ukGuid at 418 lie above it, so a range check
// alone would miss them.
static_assert(ukLastKeyword == 400);
static_assert(ukLineComment == 401);
static_assert(ukBlockComment == 402);
static_assert(ukSemicolon == 403);
static_assert(ukLParen == 404);
static_assert(ukRParen == 405);
static_assert(ukStar == 406);
static_assert(ukEqual == 407);
static_assert(ukDotStar == 408);
static_assert(ukPlus == 409);
static_assert(ukMinus == 410);
static_assert(ukConcat == 411);
static_assert(ukSlash == 412);
static_assert(ukPercent == 413);
static_assert(ukTilde == 414);
static_assert(ukLBrace == 415);
static_assert(ukT == 416);
static_assert(ukRBrace == 417);
static_assert(ukGuid == 418);
static_assert(ukQuestionEqual == 419);
// The eight comparison kinds run without a gap from ukNotEqual to ukGreater. The SQL Server,
// Oracle and MySQL sets keep the same order from other starting points: 449, 330 and 417.
static_assert(ukNotEqual == 420);
static_assert(ukBangEqual == 421);
static_assert(ukLessEqual == 422);
static_assert(ukNotGreater == 423);
static_assert(ukLess == 424);
static_assert(ukGreaterEqual == 425);
static_assert(ukNotLess == 426);
static_assert(ukGreater == 427);
static_assert(ukNoSymbol == 428);

// postgresql
static_assert(pgEof == 0);
static_assert(pgNewLine == 1);
static_assert(pgBlank == 2);
static_assert(pgIdentifier == 3);
static_assert(pgQuotedIdentifier == 4);
static_assert(pgInteger == 5);
static_assert(pgFloat == 6);
static_assert(pgHexString == 7);
static_assert(pgBitString == 8);
static_assert(pgEscapeString == 9);
static_assert(pgUnicodeString == 10);
static_assert(pgString == 11);
static_assert(pgOperator == 12);
static_assert(pgQuestionParameter == 13);
static_assert(pgColonParameter == 14);
static_assert(pgAtVariable == 15);
static_assert(pgFirstKeyword == 16);
// Comments and punctuation sit inside the keyword range here, so a kind between pgFirstKeyword and
// pgLastKeyword can still be a comment or a semicolon.
static_assert(pgLineComment == 38);
static_assert(pgBlockComment == 39);
static_assert(pgSemicolon == 40);
static_assert(pgComma == 41);
static_assert(pgLParen == 44);
static_assert(pgRParen == 45);
static_assert(pgLBracket == 112);
static_assert(pgRBracket == 114);
static_assert(pgDoubleColon == 115);
static_assert(pgDot == 119);
static_assert(pgDotStar == 121);
static_assert(pgLBrace == 125);
static_assert(pgRBrace == 129);
static_assert(pgQuestionEqual == 131);
// From 16 to 277 there are 262 numbers. Less the 14 comment and symbol kinds pinned between them,
// that leaves 248, the number of keywords expected below.
static_assert(pgLastKeyword == 277);
static_assert(pgNoSymbol == 278);

// sqlite
static_assert(skEof == 0);
static_assert(skNewLine == 1);
static_assert(skBlank == 2);
static_assert(skInteger == 3);
static_assert(skReal == 4);
static_assert(skIdentifier == 5);
static_assert(skBracketIdentifier == 6);
static_assert(skQuotedIdentifier == 7);
static_assert(skBackquotedIdentifier == 8);
static_assert(skHexNumber == 9);
static_assert(skString == 10);
static_assert(skQuestionParameter == 11);
static_assert(skColonParameter == 12);
static_assert(skAtParameter == 13);
// Four comparison kinds come ahead of the keywords in this set, while the equality and inequality
// kinds stand near its end, from 245 to 248. The comparisons thus form no single range.
static_assert(skGreater == 14);
static_assert(skLess == 15);
static_assert(skLessEqual == 16);
static_assert(skGreaterEqual == 17);
static_assert(skFirstKeyword == 18);
// This bound closes only the first run of keywords, 18 to 148, which is 131 numbers for a table of
// 205 entries. Kinds such as skWindow at 155 and skFilter at 169 come later, among the symbols.
static_assert(skLastPlainKeyword == 148);
static_assert(skLineComment == 149);
static_assert(skBlockComment == 150);
static_assert(skSemicolon == 151);
static_assert(skComma == 152);
static_assert(skLParen == 153);
static_assert(skRParen == 154);
static_assert(skWindow == 155);
static_assert(skStar == 156);
static_assert(skDotStar == 157);
static_assert(skAmpersand == 158);
static_assert(skBar == 159);
static_assert(skShiftLeft == 160);
static_assert(skShiftRight == 161);
static_assert(skPlus == 162);
static_assert(skMinus == 163);
static_assert(skConcat == 164);
static_assert(skSlash == 165);
static_assert(skPercent == 166);
static_assert(skBang == 167);
static_assert(skTilde == 168);
static_assert(skFilter == 169);
static_assert(skLBrace == 182);
static_assert(skD == 183);
static_assert(skRBrace == 186);
static_assert(skGuid == 187);
static_assert(skQuestionEqual == 188);
static_assert(skCall == 189);
static_assert(skDot == 242);
static_assert(skDatetime == 243);
static_assert(skPath == 244);
static_assert(skEqual == 245);
static_assert(skDoubleEqual == 246);
static_assert(skNotEqual == 247);
static_assert(skBangEqual == 248);
static_assert(skNoSymbol == 249);

// mssql
static_assert(mkEof == 0);
static_assert(mkNewLine == 1);
static_assert(mkBlank == 2);
static_assert(mkInteger == 3);
static_assert(mkReal == 4);
static_assert(mkIdentifier == 5);
static_assert(mkBracketIdentifier == 6);
static_assert(mkQuotedIdentifier == 7);
static_assert(mkHexNumber == 8);
static_assert(mkString == 9);
static_assert(mkNationalString == 10);
static_assert(mkQuestionParameter == 11);
static_assert(mkColonParameter == 12);
static_assert(mkLocalVariable == 13);
static_assert(mkFirstKeyword == 14);
// As in the PostgreSQL set, a kind within the keyword range may be a comment or a symbol.
static_assert(mkLineComment == 208);
static_assert(mkBlockComment == 209);
static_assert(mkSemicolon == 210);
static_assert(mkComma == 218);
static_assert(mkLParen == 219);
static_assert(mkRParen == 220);
static_assert(mkEqual == 243);
static_assert(mkStar == 263);
static_assert(mkCaret == 264);
static_assert(mkBar == 265);
static_assert(mkPlus == 266);
static_assert(mkMinus == 267);
static_assert(mkAmpersand == 268);
static_assert(mkSlash == 269);
static_assert(mkPercent == 270);
static_assert(mkTilde == 271);
static_assert(mkDot == 275);
static_assert(mkDoubleColon == 276);
static_assert(mkLBrace == 278);
static_assert(mkRBrace == 282);
static_assert(mkQuestionEqual == 284);
static_assert(mkDotStar == 343);
// The compound operators do not follow the order of the plain ones, so no fixed offset leads from
// one to the other: mkPlus to mkPlusEqual is 266 to 344, a step of 78, but mkStar to mkStarEqual
// is 263 to 346, a step of 83.
static_assert(mkPlusEqual == 344);
static_assert(mkMinusEqual == 345);
static_assert(mkStarEqual == 346);
static_assert(mkSlashEqual == 347);
static_assert(mkPercentEqual == 348);
static_assert(mkAmpersandEqual == 349);
static_assert(mkCaretEqual == 350);
static_assert(mkBarEqual == 351);
// The range from 14 to 448 has 435 numbers, and 30 of them are pinned above as comments or
// symbols. The other 405 equal the expected size of the keyword table.
static_assert(mkLastKeyword == 448);
static_assert(mkNotEqual == 449);
static_assert(mkBangEqual == 450);
static_assert(mkLessEqual == 451);
static_assert(mkNotGreater == 452);
static_assert(mkLess == 453);
static_assert(mkGreaterEqual == 454);
static_assert(mkNotLess == 455);
static_assert(mkGreater == 456);
static_assert(mkUnknownChar == 457);

// oracle
static_assert(okEof == 0);
static_assert(okNewLine == 1);
static_assert(okSpace == 2);
static_assert(okIntNumber == 3);
static_assert(okRealNumber == 4);
static_assert(okIdentifier == 5);
static_assert(okQuotedIdentifier == 6);
static_assert(okHexNumber == 7);
static_assert(okStringLiteral == 8);
static_assert(okNationalString == 9);
static_assert(okParameter == 10);
static_assert(okBindVariable == 11);
// No keyword bounds are pinned for this set. Between this kind and okNotEqual lie the numbers 13
// to 329, 317 in all; without the 21 pinned among them, 296 remain, as many as the table has
// entries.
static_assert(okAmpersandVariable == 12);
static_assert(okLineComment == 131);
static_assert(okBlockComment == 132);
static_assert(okSemicolon == 133);
static_assert(okSlash == 134);
static_assert(okComma == 140);
static_assert(okLParen == 141);
static_assert(okRParen == 142);
static_assert(okEqual == 159);
static_assert(okLBracket == 160);
static_assert(okRBracket == 161);
static_assert(okPlus == 186);
static_assert(okMinus == 187);
static_assert(okConcat == 188);
static_assert(okStar == 189);
static_assert(okDot == 190);
static_assert(okLBrace == 202);
static_assert(okRBrace == 206);
static_assert(okQuestionEqual == 208);
static_assert(okDotStar == 270);
static_assert(okArrow == 285);
static_assert(okAt == 290);
static_assert(okNotEqual == 330);
static_assert(okBangEqual == 331);
static_assert(okLessEqual == 332);
static_assert(okNotGreater == 333);
static_assert(okLess == 334);
static_assert(okGreaterEqual == 335);
static_assert(okNotLess == 336);
static_assert(okGreater == 337);
static_assert(okUnknownChar == 338);

// mysql
static_assert(mykEof == 0);
static_assert(mykNewLine == 1);
static_assert(mykSpace == 2);
static_assert(mykIntNumber == 3);
static_assert(mykRealNumber == 4);
static_assert(mykIdentifier == 5);
static_assert(mykBackquotedIdentifier == 6);
static_assert(mykQuotedIdentifier == 7);
static_assert(mykHexNumber == 8);
static_assert(mykStringLiteral == 9);
static_assert(mykParameter == 10);
static_assert(mykBindVariable == 11);
static_assert(mykUserVariable == 12);
static_assert(mykAmpersandVariable == 13);
static_assert(mykLineComment == 252);
// Comments that start with a hash have a kind of their own here, so code that skips comments has
// three kinds to test for in this set, not two.
static_assert(mykHashComment == 253);
static_assert(mykBlockComment == 254);
static_assert(mykSemicolon == 255);
static_assert(mykComma == 257);
static_assert(mykLParen == 258);
static_assert(mykRParen == 259);
static_assert(mykStar == 278);
static_assert(mykDotStar == 279);
static_assert(mykConcat == 281);
static_assert(mykAndAnd == 282);
static_assert(mykEqual == 283);
static_assert(mykPlus == 292);
static_assert(mykMinus == 293);
static_assert(mykAssign == 294);
static_assert(mykSlash == 295);
static_assert(mykPercent == 296);
static_assert(mykBar == 297);
static_assert(mykAmpersand == 298);
static_assert(mykShiftLeft == 299);
static_assert(mykShiftRight == 300);
static_assert(mykCaret == 301);
static_assert(mykTilde == 302);
static_assert(mykArrow == 303);
static_assert(mykDoubleArrow == 304);
static_assert(mykLBrace == 349);
static_assert(mykRBrace == 352);
static_assert(mykQuestionEqual == 354);
static_assert(mykDot == 377);
// Between mykAmpersandVariable and this kind lie 403 numbers, 29 of them pinned above. The 374
// left are one fewer than the 375 table entries, so the entries cannot each have a free number of
// their own in that range.
static_assert(mykNotEqual == 417);
static_assert(mykBangEqual == 418);
static_assert(mykLessEqual == 419);
static_assert(mykNotGreater == 420);
static_assert(mykLess == 421);
static_assert(mykGreaterEqual == 422);
static_assert(mykNotLess == 423);
static_assert(mykGreater == 424);
// Follows the eight comparison kinds shared with other sets, so a range that ends at mykGreater
// leaves it out.
static_assert(mykNullSafeEqual == 425);
static_assert(mykUnknownChar == 426);

// A digest of a keyword table that its order does not change: for each keyword, the
// FNV-1a hash of its text times one more than its kind, summed.
template <class Keywords>
constexpr std::uint64_t qvKeywordsDigest(const Keywords& AKeywords) {
    // The sum wraps modulo 2^64, which is well defined for unsigned integers. An empty table gives
    // 0.
    std::uint64_t digest = 0;
    for (const TqvKeywordSpelling& keyword : AKeywords) {
        // The hash starts afresh for each word, so a word adds the same amount wherever it stands
        // in the table.
        std::uint64_t hash = 0xcbf29ce484222325ull;
        // The cast to unsigned char keeps a character above 127 from being sign-extended and
        // changing the upper bits of the hash.
        for (char c : keyword.word)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        // Adding one lets an entry of kind 0 count as well. For a word "a" of kind 15, the hash
        // 0xaf63dc4c8601ec8c times 16 wraps to 0xf63dc4c8601ec8c0. Moving a word to the next kind
        // changes the digest by exactly that word's hash.
        digest += hash * std::uint64_t(keyword.kind + 1);
    }
    return digest;
}

// Rows are filled by position, stored values first and computed ones after. Counts and digests are
// all unsigned integers, so the compiler may not notice two that are swapped.
struct TqvKeywordsExpected {
    const char* Dialect;
    std::size_t Count;
    std::uint64_t Digest;
    std::size_t ActualCount;
    std::uint64_t ActualDigest;
};

TEST(DialectTokenKinds, EveryKeywordKeepsItsKind) {
    // A deliberate change to a keyword or its kind needs a new digest here, and a new count if
    // entries are added or removed. The Oracle digest has 14 hex digits because its leading zeros
    // are not written.
    const TqvKeywordsExpected dialects[] = {
        {"universal", 387, 0xb3da174ef3968b40ull, kqvUniversalKeywords.size(),
         qvKeywordsDigest(kqvUniversalKeywords)},
        {"postgresql", 248, 0xb0d4c72f9614f457ull, kqvPostgreSQLKeywords.size(),
         qvKeywordsDigest(kqvPostgreSQLKeywords)},
        {"sqlite", 205, 0xfd78a1c030739372ull, kqvSQLiteKeywords.size(),
         qvKeywordsDigest(kqvSQLiteKeywords)},
        {"mssql", 405, 0xd5b2429ddfc2b8f9ull, kqvMSSQLKeywords.size(),
         qvKeywordsDigest(kqvMSSQLKeywords)},
        {"oracle", 296, 0xedbd6300b72c86ull, kqvOracleKeywords.size(),
         qvKeywordsDigest(kqvOracleKeywords)},
        {"mysql", 375, 0xe90e66e8e0ba4db2ull, kqvMySqlKeywords.size(),
         qvKeywordsDigest(kqvMySqlKeywords)},
    };
    for (const TqvKeywordsExpected& dialect : dialects) {
        // Adds the dialect's name to failures in this pass of the loop; the two checks below would
        // otherwise not say which table differs.
        SCOPED_TRACE(dialect.Dialect);
        // The count tells a missing or extra entry apart from a changed one. If it matches and the
        // digest does not, a spelling or a kind has changed, though the digest cannot say which.
        EXPECT_EQ(dialect.ActualCount, dialect.Count);
        EXPECT_EQ(dialect.ActualDigest, dialect.Digest);
    }
}

} // namespace
