#pragma once

// A dialect scanner that reads by its dialect's table of token shapes (TqvScannerShapes).
// What a dialect writes: the table, made once, and a class that hands it to this base and
// looks keywords up; a shape no row describes is a Special row and the dialect's
// ReadSpecial.
//
//   const TqvScannerShapes& SQLiteShapes() {
//       static const TqvScannerShapes shapes({.identifierKind = 5, ..., .shapes = kRows, ...});
//       return shapes;
//   }
//   class SQLiteScanner : public TqvShapedScanner {
//   public:
//       SQLiteScanner() : TqvShapedScanner(SQLiteShapes()) {}
//       void LookupKeyword(TqvToken& AToken) override { Keywords().Apply(AToken); }
//   };
//
// A token begins with the first of these that applies: the end of input (kind 0), a
// line break (kind 1), a point before a digit (a real), the shapes whose openings the
// text starts with (the longest opening first; a Special row that declines passes to the
// next), and then by its first character: a run of blanks (kind 2), a number, a
// character that starts no token, or a name. Names, operator runs and parameters whose
// row says so go through LookupKeyword. Nothing is raised: an unfinished token keeps its
// kind and is marked partial.

#include "core/sql/engine/base_scanner.h"
#include "core/sql/engine/name_run.h"
#include "core/sql/engine/scanner_shapes.h"

#include <cstddef>
#include <memory>
#include <string_view>

class TqvShapedScanner : public TqvBaseScanner {
public:
    // AShapes outlives the scanner (it is made once for the dialect).
    explicit TqvShapedScanner(const TqvScannerShapes& AShapes);

protected:
    std::unique_ptr<TqvToken> NextToken() final;
    TqvToken* FillTokensUpTo(int index) final;
    void FillStartTable() final;

    // Reads a token of the Special row AShape at the current character, the first of
    // the row's opening: consumes its characters (a line break only with ReadNewLine),
    // sets AToken's kind and its partial mark, and answers true. The text is set from
    // what was consumed; a token left with the identifier kind goes through
    // LookupKeyword. Answers false to decline, and the reading goes on as if the row
    // did not match, from where the token began. By default every row declines.
    virtual bool ReadSpecial(TqvToken& AToken, const TqvShape& AShape);

    const TqvScannerShapes& Shapes() const { return fShapes; }

    // Helpers for ReadSpecial. None consumes a line break.
    // Consumes the current character.
    void Take() { AdvanceChar(); }
    // Consumes the current character when its lower-cased form is AChar.
    bool TakeIf(int AChar);
    // Whether the text from the current character on starts with ALower (ASCII, lower
    // case) in any letter case.
    bool OpensAt(std::string_view ALower) const;
    // Consumes characters (as read) while AIsMember holds.
    template <class Predicate>
    void TakeWhile(Predicate AIsMember) {
        const int at = RunEnd(pos, AIsMember);
        if (at != pos)
            SkipTo(at);
    }
    void TakeIdentifierChars();
    void TakeDigits();
    // After an opening character: everything up to AClose, which is consumed too; with
    // ADoubled a doubled AClose stands for one and the text goes on. Answers false when
    // the input ends first. Line breaks inside are not counted.
    bool TakeQuotedBody(char16_t AClose, bool ADoubled);

private:
    // The text a stretch of tokens is read from, kept at hand, and the position and line
    // its plain tokens move alone: held here, they stay in registers while the tokens'
    // records are written. When it goes out of scope, also when reading throws, the
    // scanner's current character and line are made the cursor's, which stand at the
    // start of a token.
    struct TqvStretchCursor {
        TqvShapedScanner* scanner;
        const char16_t* text;
        int length;
        int at;
        int line;
        int lineStart;
        bool spaceIsPlainBlank;
        ~TqvStretchCursor() { HandOver(); }
        // Makes the scanner's current character and line the cursor's.
        void HandOver() const {
            scanner->line = line;
            scanner->lineStart = lineStart;
            scanner->SkipTo(at);
        }
        // Moves the cursor back to APosition, a token's.
        void RewindTo(const TqvPos& APosition) {
            at = APosition.pos;
            line = APosition.line;
            lineStart = APosition.pos - APosition.col + 1;
        }
        // Makes the cursor's position and line the scanner's.
        void TakeBack() {
            at = scanner->pos;
            line = scanner->line;
            lineStart = scanner->lineStart;
        }
    };

    // The end of the run of the ALength code units at AText from AFrom on for which
    // AIsMember holds.
    template <class Predicate>
    static int RunEnd(const char16_t* AText, int ALength, int AFrom, Predicate AIsMember) {
        while (AFrom < ALength && AIsMember(AText[AFrom]))
            ++AFrom;
        return AFrom;
    }
    template <class Predicate>
    int RunEnd(int AFrom, Predicate AIsMember) const {
        return RunEnd(TextData(), TextLength(), AFrom, AIsMember);
    }
    int IdentifierRunEnd(const char16_t* AText, int ALength, int AFrom) const {
        return RunEnd(AText, ALength, AFrom,
                      [this](char16_t c) { return fShapes.IsIdentifierChar(c); });
    }
    int BlankRunEnd(const char16_t* AText, int ALength, int AFrom) const {
        return RunEnd(AText, ALength, AFrom, [this](char16_t c) { return fShapes.IsBlank(c); });
    }
    int OperatorRunEnd(const char16_t* AText, int ALength, int AFrom) const {
        return RunEnd(AText, ALength, AFrom,
                      [this](char16_t c) { return fShapes.IsOperatorChar(c); });
    }
    static int DigitRunEnd(const char16_t* AText, int ALength, int AFrom) {
        return RunEnd(AText, ALength, AFrom, [](char16_t c) { return c >= '0' && c <= '9'; });
    }
    // IdentifierRunEnd for a name whose first character was read: most names are read
    // eight code units at a time.
    Q_ALWAYS_INLINE int NameRunEnd(const char16_t* AText, int ALength, int AFrom) const {
        if (!fShapes.AsciiWordCharsGoOnNames()) [[unlikely]]
            return IdentifierRunEnd(AText, ALength, AFrom);
        return qvNameRunEnd(AText, AFrom, ALength,
                            [this](char16_t c) { return fShapes.IsIdentifierChar(c); });
    }
    int IdentifierRunEnd(int AFrom) const {
        return IdentifierRunEnd(TextData(), TextLength(), AFrom);
    }
    int BlankRunEnd(int AFrom) const { return BlankRunEnd(TextData(), TextLength(), AFrom); }
    int DigitRunEnd(int AFrom) const { return DigitRunEnd(TextData(), TextLength(), AFrom); }

    // Whether a name ending at AAt takes the colon there (TqvScannerSettings::nameColonKind).
    bool TakesColonAt(const char16_t* AText, int ALength, int AAt) const {
        return fShapes.NameColonKind() != 0 && AAt < ALength && AText[AAt] == u':';
    }
    // Reads tokens into the records from ANext up to AEnd (see ReadStretchesUpTo).
    TqvReadStretch ReadStretch(TqvToken* ANext, TqvToken* AEnd, TqvToken*& AKeptOnThrow);
    // Reads the token at the cursor, moving the cursor past it, when it is plain: a line break, a
    // run of blanks, a name, an integer, a symbol, an operator run or a character that starts no
    // token, each begun by an ASCII character. Answers false, having read nothing, for any other,
    // which the full reading then reads; both read a token alike. A token that may be a
    // bracket counts it (CountBrackets), and none is the end of input.
    Q_ALWAYS_INLINE bool ReadPlainToken(TqvToken& AToken, TqvStretchCursor& ACursor,
                                        TqvTokenTexts* ATexts);
    // A plain token whose plain start, AStart, is Identifier or WordShapedName, from the
    // cursor: answers false, having read nothing, when the character after the name makes
    // it the full reading's.
    template <TqvScannerShapes::TqvPlainStart AStart>
    Q_ALWAYS_INLINE bool ReadPlainName(TqvToken& AToken, TqvStretchCursor& ACursor,
                                       TqvTokenTexts* ATexts) {
        const char16_t* text = ACursor.text;
        const int length = ACursor.length;
        const int end = NameRunEnd(text, length, ACursor.at + 1);
        // A name that takes the character after it (a suffix, a colon, and for a name that
        // may open a word row the row's last character) is the full reading's.
        if constexpr (AStart == TqvScannerShapes::TqvPlainStart::Identifier) {
            if (fShapes.NameTakesFollowerAt(text, length, end)) [[unlikely]]
                return false;
        } else if (fShapes.WordShapedNameTakesFollowerAt(text, length, end)) {
            return false;
        }
        // A word's text and kind come from the texts kept with their keyword lookups.
        ReadPlainWord(AToken, ACursor, fShapes.IdentifierKind(), end, ATexts);
        return true;
    }
    // A plain token other than a word or a line break, of the kind AKind, from the cursor
    // up to AEnd.
    Q_ALWAYS_INLINE void FinishPlainToken(TqvToken& AToken, TqvStretchCursor& ACursor, int AEnd,
                                          int AKind, bool APartial);
    // After a name: its qualifier's point and the name after it, into the records from
    // ANext on (room for kRecordsOfAQualifier), as ReadPlainToken reads each; ANext moves
    // past each record filled. False when it read no name after a point: the point alone,
    // or nothing.
    Q_ALWAYS_INLINE bool ReadPlainQualifier(TqvToken*& ANext, TqvStretchCursor& ACursor,
                                            TqvTokenTexts* ATexts);
    static constexpr std::ptrdiff_t kRecordsOfAQualifier = 2;
    // A plain token read as a word (a name, an operator run) of the kind AKind before the
    // keyword lookup, from the cursor up to AEnd.
    Q_ALWAYS_INLINE void ReadPlainWord(TqvToken& AToken, TqvStretchCursor& ACursor, int AKind,
                                       int AEnd, TqvTokenTexts* ATexts);
    void ReadPlainLineBreak(TqvToken& AToken, TqvStretchCursor& ACursor);
    // Sets a plain token's position at AFirst on the cursor's line and its kind; not a
    // comment, not partial, not a name read alone.
    Q_ALWAYS_INLINE static void StartPlainToken(TqvToken& AToken, const TqvStretchCursor& ACursor,
                                                int AFirst, int AKind);
    // Whether the cursor stands at a space that no other blank follows, which reads as a
    // plain run of blanks of its own (ReadPlainSpace).
    Q_ALWAYS_INLINE static bool IsSingleSpaceAt(const TqvStretchCursor& ACursor,
                                                const TqvScannerShapes& AShapes);
    Q_ALWAYS_INLINE void ReadPlainSpace(TqvToken& AToken, TqvStretchCursor& ACursor);
    // The symbol or operator run that a token whose plain start is Symbols reads, from its
    // first code unit, the one after it (0 at the end of input) and where it starts; null
    // when the full reading reads it.
    Q_ALWAYS_INLINE const TqvShape* PlainShapeOfPair(char16_t AFirst, char16_t ANext,
                                                     int AAt) const;
    // The row whose opening the text at AAt starts with, the longest; null for none.
    Q_ALWAYS_INLINE const TqvShape* MatchingShape(int ALowerFirst, int AAt) const;
    // Whether the characters after the current one go on as ALower does after its first.
    bool GoesOnAs(std::string_view ALower) const;
    // The same for the characters after the one at AAt.
    Q_ALWAYS_INLINE bool GoesOnAsAt(int AAt, std::string_view ALower) const;
    void ReadShapedToken(TqvToken& AToken);
    // The rows whose openings the text starts with, longest first; answers whether one
    // read the token.
    bool ReadListedShape(TqvToken& AToken, int AFirst);
    bool ReadShape(const TqvShape& AShape, TqvToken& AToken, int AFirst);
    void ReadUnlistedToken(TqvToken& AToken, int AFirst);
    void ReadNumber(TqvToken& AToken, int AFirst);
    void ReadParameter(const TqvShape& AShape, TqvToken& AToken, int AFirst);
    void ReadBlockComment(const TqvShape& AShape);
    // Gives the token its kind and the text read since AFirst.
    void Finish(TqvToken& AToken, int AFirst, int AKind);
    // The same for a word that goes through LookupKeyword.
    void FinishWord(TqvToken& AToken, int AFirst, int AKind);
    // Makes the token's first character, at AFirst on ALine, current again.
    void Restart(int AFirst, int ALine, int ALineStart);

    const TqvScannerShapes& fShapes;
};
