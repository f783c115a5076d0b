/*
 * Splits a text into tokens for the engine tests by supplying the dialect's part of
 * TqvBaseScanner. NextToken tries a line break first, then a comment, then the end of input, and
 * only then lets the start table pick a state from the first character. Each state takes
 * characters while they fit and leaves the scanner on the first one that does not. MakeScanner
 * returns a scanner already loaded with its text.
 */
#pragma once

// A tiny dialect scanner for engine tests: identifiers and keywords, numbers, blanks,
// line breaks, "--" line comments and "/* */" block comments (which may span lines),
// ",", "." and "!=" (a lone "!" is a partial token of the "!=" kind).

#include "core/sql/engine/base_scanner.h"
#include "core/sql/engine/keyword_table.h"

#include <memory>

enum TestKind {
    kIdent = 3,
    kNumber = 4,
    kComment = 5,
    kNotEqual = 7,
    kComma = 8,
    kNoSymbol = 9,
    kSelect = 10,
    kFrom = 11,
    kDot = 12,
};

class TestScanner : public TqvBaseScanner {
public:
    using TqvBaseScanner::TextFrom;
    void LookupKeyword(TqvToken& token) override {
        // Built once and shared by all scanners; the words are listed in lower case.
        static const TqvKeywordTable keywords{{"select", kSelect}, {"from", kFrom}};
        keywords.Apply(token);
    }

    using TqvBaseScanner::FillTokensUpTo;
    int TokensRead() const { return int(tokens.size()); }
    const TqvStartTable& StartTable() const { return start; }
    bool Ignores(int c) const { return ignore.GetItems(c); }

protected:
    enum State : qint16 { sIdent = 1, sNumber, sBlank, sMinus, sBang, sComma, sSlash, sDot };

    void FillStartTable() override {
        // Characters not listed below also land in sIdent, so NextToken checks for a letter there:
        // "(" becomes a kNoSymbol token.
        start.SetDefaultState(sIdent);
        for (char c = '0'; c <= '9'; ++c)
            start.SetItems(c, sNumber);
        start.SetItems(' ', sBlank);
        start.SetItems('\t', sBlank);
        start.SetItems('-', sMinus);
        start.SetItems('!', sBang);
        start.SetItems(',', sComma);
        start.SetItems('/', sSlash);
        start.SetItems('.', sDot);
    }

    std::unique_ptr<TqvToken> NextToken() override {
        // Must come first, as line breaks have no entry in the start table and would end up as
        // kNoSymbol.
        if (auto eol = ScanNewLine())
            return eol;
        // A "-" or "/" that opens no comment comes back with the scanner where it was and reaches
        // the default case below as a single kNoSymbol.
        if (ch == '-' || ch == '/')
            if (auto comment = ScanComment())
                return comment;
        auto token = std::make_unique<TqvToken>();
        token->pos = CurrentPos();
        if (ch == -1) {
            token->kind = qvTokenEof;
            return token;
        }
        tokenText.Clear();
        switch (start.GetItems(ch)) {
        case sIdent:
            if (!IsLetter(ch)) {
                Take();
                token->kind = kNoSymbol;
                break;
            }
            // Digits may follow a letter but not lead: "a1" is one identifier, "1a" a number and
            // then an identifier.
            while (IsLetter(ch) || IsDigit(ch))
                Take();
            token->kind = kIdent;
            // The word's text is set from its start offset instead of tokenText, hence the early
            // return past the assignment at the end.
            SetWordText(*token, token->pos.pos);
            return token;
        case sNumber:
            while (IsDigit(ch))
                Take();
            token->kind = kNumber;
            break;
        case sBlank:
            while (ch == ' ' || ch == '\t')
                Take();
            token->kind = qvTokenBlanks;
            break;
        case sBang:
            Take();
            token->kind = kNotEqual;
            if (ch == '=')
                Take();
            else
                token->partial = true;
            break;
        case sComma:
            Take();
            token->kind = kComma;
            break;
        case sDot:
            Take();
            token->kind = kDot;
            break;
        default:
            Take();
            token->kind = kNoSymbol;
        }
        token->val = tokenText.ToWideString();
        return token;
    }

private:
    static bool IsLetter(int c) { return (c >= 'a' && c <= 'z') || c == '_'; }
    static bool IsDigit(int c) { return c >= '0' && c <= '9'; }

    void Take() {
        // Append before advancing, because AdvanceChar moves on to the next character.
        tokenText.Append(valCh);
        AdvanceChar();
    }

    // "--" to the end of the line, or "/*" to "*/" across lines; otherwise puts
    // everything back and answers null.
    std::unique_ptr<TqvToken> ScanComment() {
        // Telling a comment from a lone sign takes one character of reading ahead. All four values
        // go back together; with "-5" the sign is then read again and 5 still follows as a number.
        const int savedPos = pos;
        const int savedBufferPos = Buffer->Pos();
        const int savedCh = ch;
        const QChar savedValCh = valCh;
        const TqvPos at = CurrentPos();
        const bool block = ch == '/';
        AdvanceChar();
        if (ch != (block ? '*' : '-')) {
            pos = savedPos;
            Buffer->SetPos(savedBufferPos);
            ch = savedCh;
            valCh = savedValCh;
            return nullptr;
        }
        auto token = std::make_unique<TqvToken>();
        token->pos = at;
        token->kind = kComment;
        token->isComment = true;
        tokenText.Clear();
        tokenText.Append(block ? QStringLiteral("/*") : QStringLiteral("--"));
        AdvanceChar();
        // An unclosed block comment runs to the end of input and is still returned as a comment.
        while (ch != -1) {
            // The line break is left unread and becomes the next token.
            if (!block && (ch == '\r' || ch == '\n'))
                break;
            if (block && ch == '*' && Buffer->Peek() == '/') {
                Take();
                Take();
                break;
            }
            // A break inside a block comment goes through ScanNewLine as it would outside, and its
            // text is kept in the comment.
            if (auto eol = ScanNewLine())
                tokenText.Append(eol->val);
            else
                Take();
        }
        token->val = tokenText.ToWideString();
        return token;
    }
};

// The caller owns the scanner; a TestParser is given only a raw pointer to it.
inline std::unique_ptr<TestScanner> MakeScanner(const QString& text) {
    auto scanner = TqvBaseScanner::Create<TestScanner>();
    scanner->Init(text);
    return scanner;
}
