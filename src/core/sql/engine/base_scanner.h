#pragma once

#include "core/foundation/string_buffers.h"
#include "core/sql/engine/buffer.h"
#include "core/sql/engine/char_set.h"
#include "core/sql/engine/nesting_limit.h"
#include "core/sql/engine/start_table.h"
#include "core/sql/engine/token_texts.h"
#include "core/sql/engine/tokens.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/object.h"

#include <QChar>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

// std::allocator, except that a new element that is not given a value is left
// uninitialized instead of zeroed.
template <class T>
struct TqvUninitializedAllocator : std::allocator<T> {
    using std::allocator<T>::allocator;
    template <class U>
    void construct(U* AWhere) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(AWhere)) U;
    }
    template <class U, class... Args>
    void construct(U* AWhere, Args&&... AArgs) {
        ::new (static_cast<void*>(AWhere)) U(std::forward<Args>(AArgs)...);
    }
};

// Base of every dialect scanner: the input buffer, the current character, line
// counting and a lazily filled token list. A dialect supplies LookupKeyword,
// NextToken and FillStartTable, and is created through Create<T>() so that its start
// table is complete when construction ends.
//
// The NextToken contract: on entry ch/valCh/pos/line/lineStart describe the first
// character not yet consumed, on exit the first one after the token. Line breaks
// come from ScanNewLine, end of input is a kind-0 token, a run of blanks one kind-2
// token, a character that starts nothing a token of the dialect's no-symbol kind.
class TqvBaseScanner : public TqvObject {
public:
    TqvBaseScanner();
    ~TqvBaseScanner() override;

    template <class T, class... Args>
    static std::unique_ptr<T> Create(Args&&... args) {
        auto scanner = std::make_unique<T>(std::forward<Args>(args)...);
        static_cast<TqvBaseScanner*>(scanner.get())->FillStartTable();
        return scanner;
    }

    // Starts over on a new text: line 1, first character read, no tokens.
    void Init(const QString& text);

    // The token at index, scanning only as far as needed; any index past the end
    // answers the end-of-input token (text "EOF"). index must not be negative. Always
    // inline: every terminal a parser takes reads one, also in code built at -O1.
    Q_ALWAYS_INLINE TqvToken* GetToken(int index) {
        if (std::size_t(index) < tokens.size())
            return tokens[std::size_t(index)];
        return FillTokensUpTo(index);
    }
    // Every token read so far, after reading as GetToken(index) would: through index,
    // or through the end-of-input token when it comes first. A reader of a stretch of
    // tokens asks once for the stretch and then reads the records in place; the span
    // holds while no further token is read.
    std::span<TqvToken* const> TokensThrough(int index) {
        if (std::size_t(index) >= tokens.size())
            FillTokensUpTo(index);
        return {tokens.data(), tokens.size()};
    }
    // The token at index when it has been read, otherwise null; reads nothing. Always
    // inline: it is the common case of every terminal a parser takes.
    Q_ALWAYS_INLINE TqvToken* TokenIfRead(int index) const {
        return std::size_t(index) < tokens.size() ? tokens[std::size_t(index)] : nullptr;
    }
    // The number of tokens of the whole text, end-of-input token included.
    int Count();

    // Where the first token stands whose nesting the scanner refused (it marked the token
    // partial for that), and its text; none while no token was refused so far.
    const std::optional<TqvPos>& TooDeepPos() const { return fTooDeepPos; }
    const QString& TooDeepText() const { return fTooDeepText; }

    bool AllowComments() const { return fAllowComments; }
    void SetAllowComments(bool value) { fAllowComments = value; }
    bool AllowSpaces() const { return fAllowSpaces; }
    void SetAllowSpaces(bool value) { fAllowSpaces = value; }

    // Given an identifier-shaped token, stores the keyword's kind in it when its
    // lower-cased text is one of the dialect's keywords (see TqvKeywordTable).
    virtual void LookupKeyword(TqvToken& token) = 0;

protected:
    // Notes a token whose nesting the scanner refuses, when it is the first.
    void NoteTooDeep(const TqvToken& token) {
        if (!fTooDeepPos) {
            fTooDeepPos = token.pos;
            fTooDeepText = token.val;
        }
    }
    // The nesting count of a scanner whose dialect counts none of its own, for each token
    // as it is read: "(" opens a level and ")" closes one, and a bracket that opens a
    // level past kqvMaxNestingDepth is marked partial (the parser's recursion follows
    // brackets, and such a text then fails there) and noted. Reading the token's own
    // record only, it costs a test or two per token. The text is read through a const
    // view: a token's text is shared with others (a constant one-character string, a
    // kept word), and a non-const access would copy it for every token.
    Q_ALWAYS_INLINE void CountBrackets(TqvToken& AToken) {
        const QString& text = AToken.val;
        if (text.size() != 1 || AToken.isComment)
            return;
        CountBracket(AToken, text.constData()->unicode());
    }
    // The same for a token, no comment, whose text is the single code unit ABracket: a
    // scanner that has just read it need not read it back.
    Q_ALWAYS_INLINE void CountBracket(TqvToken& AToken, char16_t ABracket) {
        if (ABracket == u'(') {
            if (++fBrackets > kqvMaxNestingDepth) [[unlikely]] {
                AToken.partial = true;
                NoteTooDeep(AToken);
            }
        } else if (ABracket == u')' && fBrackets > 0) {
            --fBrackets;
        }
    }

    // Reads one token from the current character on; never null.
    virtual std::unique_ptr<TqvToken> NextToken() = 0;
    // Reads one token into AToken, a record that held an earlier token: every field
    // is set. By default a move from NextToken; a dialect overrides it so that reading
    // a token allocates no record.
    virtual void ReadToken(TqvToken& AToken);
    // Sets start's DefaultState and entries.
    virtual void FillStartTable() = 0;

    // Reads the next character into valCh (as read) and ch (lower-cased; -1 at the end).
    void AdvanceChar() {
        const int c = Buffer->Read();
        ++pos;
        SetCurrentChar(c);
    }
    // Consumes every character before position APos (not before the current one),
    // none of which may be a line break, as AdvanceChar would one by one.
    void SkipTo(int APos) {
        if (APos >= 0 && APos < Buffer->Length()) {
            // Within the text: the new current character is read in place.
            Buffer->SetPos(APos + 1);
            pos = APos;
            SetCurrentChar(Buffer->Data()[APos]);
            return;
        }
        Buffer->SetPos(APos);
        pos = APos - 1;
        AdvanceChar();
    }
    // The input as code units, for a dialect that looks ahead of the current
    // character without reading; TextLength() of them.
    const char16_t* TextData() const { return Buffer->Data(); }
    int TextLength() const { return Buffer->Length(); }

    // At CR or LF: consumes CR LF, CR or LF and returns a kind-1 token (text CR LF, or
    // a single CR for a lone CR or LF) and counts the line. Otherwise null.
    std::unique_ptr<TqvToken> ScanNewLine();
    // The same at a current CR or LF, without a token: counts the line and answers
    // the line break's text.
    QString ReadNewLine();
    // Reads tokens until index is in the list or the end-of-input token was read, and
    // answers the token at index (past the end, the end-of-input token). A dialect may
    // override it with ReadTokensUpTo and a reading of its own, so that reading a token
    // takes no virtual call.
    virtual TqvToken* FillTokensUpTo(int index);
    // FillTokensUpTo with AReadToken(token) reading each token, as ReadToken does, and
    // answering whether it read the end-of-input token: a reader that knows it read
    // none answers a constant false, and the test drops out of its tokens' loop.
    template <class ReadOne>
    TqvToken* ReadTokensUpTo(int index, ReadOne AReadToken) {
        return ReadStretchesUpTo(
            index, [&AReadToken](TqvToken* ANext, TqvToken* AEnd, TqvToken*& AKeptOnThrow) {
                while (ANext != AEnd) {
                    const bool ended = AReadToken(*ANext);
                    AKeptOnThrow = ++ANext;
                    if (ended)
                        return TqvReadStretch{ANext, true};
                }
                return TqvReadStretch{ANext, false};
            });
    }
    // What a reader of a stretch of tokens read: the records up to next, the last of them
    // the end-of-input token when ended.
    struct TqvReadStretch {
        TqvToken* next;
        bool ended;
    };
    // FillTokensUpTo with AReadTokens(first, end, keptOnThrow) reading tokens into the
    // records from first on, up to end (never at end when called), and answering a
    // TqvReadStretch. Should it throw, the records before keptOnThrow (first, unless it
    // moves it on) are listed. A dialect that reads many tokens in one call keeps what
    // it reads with at hand.
    template <class ReadMany>
    TqvToken* ReadStretchesUpTo(int index, ReadMany AReadTokens) {
        QV_ASSERT(index >= 0);
        if (!tokensCompleted) {
            QV_ASSERT_MSG(Buffer != nullptr, "scanner used before Init");
            const std::size_t wanted = std::size_t(index) + 1;
            while (tokens.size() < wanted && ReadIntoChunk(wanted, AReadTokens)) {
            }
        }
        return std::size_t(index) < tokens.size() ? tokens[std::size_t(index)] : tokens.back();
    }
    // The position of the current character, where a token starting here begins.
    TqvPos CurrentPos() const { return TqvPos{pos, pos - lineStart + 1, line}; }
    // The text read since the token that began at position AStart (its TqvPos::pos),
    // that slice of the input. A text read before on this thread is shared with it
    // (see TqvTokenTexts), and a single ASCII character (a blank, a symbol) is a
    // constant string: neither allocates.
    QString TextFrom(int AStart) { return TextOf(AStart, ReadLengthFrom(AStart)); }
    // The same for the ALength code units from AStart, read or not.
    QString TextOf(int AStart, int ALength) {
        if (ALength == 1 && TextData()[AStart] < 128)
            return qvAsciiCharString(TextData()[AStart]);
        return KeptTextOf(AStart, ALength);
    }
    // Stores TextFrom(AStart) in an identifier-shaped token and passes it to
    // LookupKeyword. The keyword lookup's answer is kept with the text, for this
    // scanner and those of the same KeywordsKey, so LookupKeyword must depend on the
    // text alone and leave its value alone (a dialect whose keywords change calls
    // ForgetKeywordLookups).
    void SetWordText(TqvToken& AToken, int AStart) {
        SetWordText(AToken, AStart, ReadLengthFrom(AStart));
    }
    // The same for the ALength code units from AStart, read or not.
    Q_ALWAYS_INLINE void SetWordText(TqvToken& AToken, int AStart, int ALength) {
        SetWordText(AToken, AStart, ALength, WordTexts());
    }
    // The same with the calling thread's texts, WordTexts(), asked for before: a
    // dialect that reads many words in one call asks once.
    Q_ALWAYS_INLINE void SetWordText(TqvToken& AToken, int AStart, int ALength,
                                     TqvTokenTexts* ATexts) {
        if (ATexts != nullptr && fKeywordsKey != TqvTokenTexts::kNoOwner && IsKeptLength(ALength))
            SetKeptWordText(AToken, TextData(), AStart, ALength, *ATexts);
        else
            SetWordTextSlow(AToken, AStart, ALength);
    }
    // The texts SetWordText keeps words in: the calling thread's; null once the thread
    // has begun to end.
    static TqvTokenTexts* WordTexts() { return TqvTokenTexts::OfThisThread(); }
    // The same, ready for SetKeptWordText: this scanner's keywords key is known. A dialect
    // that reads many words in one call asks once.
    TqvTokenTexts* WordTextsToKeepIn() {
        if (fKeywordsKey == TqvTokenTexts::kNoOwner)
            fKeywordsKey = KeywordsKey();
        return WordTexts();
    }
    // SetWordText with a text of 1 to TqvTokenTexts::kMaxLength code units, found in (or
    // added to) ATexts, which WordTextsToKeepIn answered. AText is TextData(), which a
    // dialect reading many words keeps at hand.
    Q_ALWAYS_INLINE void SetKeptWordText(TqvToken& AToken, const char16_t* AText, int AStart,
                                         int ALength, TqvTokenTexts& ATexts) {
        SetKeptWord(AToken, AToken.kind, AText, AStart, ALength, ATexts);
    }
    // The same for a word of the kind AWordKind, which it keeps unless it is a keyword;
    // answers the kind it gave the token. A dialect that goes on by the kind has it at
    // hand, not read back from the token.
    Q_ALWAYS_INLINE int SetKeptWord(TqvToken& AToken, int AWordKind, const char16_t* AText,
                                    int AStart, int ALength, TqvTokenTexts& ATexts) {
        const TqvTokenTexts::Entry& entry = ATexts.Find(AText + AStart, ALength);
        AToken.SetText(entry.text);
        if (entry.tagOwner != fKeywordsKey) [[unlikely]] {
            AToken.kind = AWordKind;
            LookupNewWord(AToken, AStart, ALength);
            return AToken.kind;
        }
        const int kind = entry.tag != kNotAKeyword ? entry.tag : AWordKind;
        AToken.kind = kind;
        return kind;
    }
    // Scanners whose LookupKeyword gives the same answers may share the answers kept
    // by SetWordText: they answer the same key. By default each scanner has a key of
    // its own; a dialect whose keywords are fixed answers one key for all its
    // scanners (made once with NewKeywordsKey).
    virtual std::uint64_t KeywordsKey() const { return fOwnKeywordsKey; }
    // A key no other caller gets.
    static std::uint64_t NewKeywordsKey();
    // Forgets the answers of LookupKeyword kept for this scanner.
    void ForgetKeywordLookups() {
        fOwnKeywordsKey = NewKeywordsKey();
        fKeywordsKey = TqvTokenTexts::kNoOwner;
    }

    bool tokensCompleted = false;
    // The tokens read so far, in order; they live in fTokenChunks. Slots are taken ahead
    // of reading and written before they are read, so taking them writes nothing.
    std::vector<TqvToken*, TqvUninitializedAllocator<TqvToken*>> tokens;
    TqvStartTable start;
    std::unique_ptr<TqvBuffer> Buffer;
    int ch = -1;
    QChar valCh;
    int pos = -1;
    int line = 1;
    int lineStart = 0;
    TqvCharSet ignore; // holds the blank; for dialect scanners, the engine ignores it
    // The text of the token being read: one buffer per scanner, cleared per token, so
    // that reading a token allocates nothing beyond its final text.
    TqvSimpleCharBuffer tokenText;

private:
    // The tag of a word text that is no keyword (see SetWordText).
    static constexpr int kNotAKeyword = std::numeric_limits<int>::min();

    // Makes the code unit c (as read; -1 at the end) the current character.
    void SetCurrentChar(int c) {
        if (c < 0) {
            valCh = QChar();
            ch = -1;
        } else {
            valCh = QChar(char16_t(c));
            ch = c < 128 ? ((c >= 'A' && c <= 'Z') ? c + 32 : c) : LowerWide(c);
        }
    }
    // TextOf beyond a single ASCII character.
    QString KeptTextOf(int AStart, int ALength);
    static int LowerWide(int c);
    static bool IsKeptLength(int length) {
        return length > 0 && length <= TqvTokenTexts::kMaxLength;
    }
    // The number of code units read since position AStart.
    int ReadLengthFrom(int AStart) const { return std::min(pos, Buffer->Length()) - AStart; }
    QString CopyFrom(int AStart, int ALength) const;
    // SetWordText on the scanner's first word, and for a text that is not kept.
    void SetWordTextSlow(TqvToken& AToken, int AStart, int ALength);
    // SetWordText's LookupKeyword for a text not looked up before (for this key), whose
    // answer the text's entry keeps.
    void LookupNewWord(TqvToken& AToken, int AStart, int ALength);
    // Reads tokens into the records left in the current chunk (a new one when it is
    // full) and lists them, until AWanted are listed, the chunk is full or the end of
    // input was read; answers false at the end of input. The records and the list's
    // slots are taken ahead for the whole stretch, so a token costs no test of room
    // of its own; what was not used is given back, also when reading throws.
    template <class ReadMany>
    bool ReadIntoChunk(std::size_t AWanted, ReadMany& AReadTokens) {
        if (fChunkUsed == fChunkCapacity)
            StartChunk();
        const std::size_t listed = tokens.size();
        const std::size_t count = std::min(fChunkCapacity - fChunkUsed, AWanted - listed);
        tokens.resize(listed + count);
        TqvToken* const first = fChunk + fChunkUsed;
        TqvToken* keptOnThrow = first;
        TqvReadStretch read;
        try {
            read = AReadTokens(first, first + count, keptOnThrow);
        } catch (...) {
            SettleChunk(listed, first, keptOnThrow);
            throw;
        }
        if (read.ended)
            EndTokens(read.next[-1]);
        SettleChunk(listed, first, read.next);
        return !read.ended;
    }
    // Lists the records from AFirst to ALast (not included) in the slots from AListed on,
    // and gives back the slots and records after them.
    void SettleChunk(std::size_t AListed, TqvToken* AFirst, const TqvToken* ALast) {
        fChunkUsed = std::size_t(ALast - fChunk);
        TqvToken** slot = tokens.data() + AListed;
        for (TqvToken* token = AFirst; token != ALast; ++token)
            *slot++ = token;
        tokens.resize(std::size_t(slot - tokens.data()));
    }
    // Makes the end-of-input token just listed the last one.
    void EndTokens(TqvToken& AToken) {
        AToken.val = QStringLiteral("EOF");
        tokensCompleted = true;
    }
    // Moves on to the next chunk of token records, making it when it is new.
    void StartChunk();

    std::uint64_t fOwnKeywordsKey = NewKeywordsKey();
    // KeywordsKey(), asked once.
    std::uint64_t fKeywordsKey = TqvTokenTexts::kNoOwner;

    // Tokens are kept by value in chunks, so that a long text of n tokens costs about
    // n / 256 allocations for them; the chunks are reused by the next Init. The chunks
    // start small and double, because most scanners read a single name.
    static constexpr std::size_t kFirstTokenChunk = 8;
    static constexpr std::size_t kTokenChunk = 256;
    static constexpr std::size_t TokenChunkCapacity(std::size_t AChunk) {
        return AChunk >= 5 ? kTokenChunk : kFirstTokenChunk << AChunk;
    }
    std::vector<std::unique_ptr<TqvToken[]>> fTokenChunks;
    // How many chunks this text has used, and the last of them: its records and how
    // many of them are taken.
    std::size_t fChunksStarted = 0;
    TqvToken* fChunk = nullptr;
    std::size_t fChunkCapacity = 0;
    std::size_t fChunkUsed = 0;

    bool fAllowComments = true;
    bool fAllowSpaces = true;
    std::optional<TqvPos> fTooDeepPos;
    QString fTooDeepText;
    int fBrackets = 0; // open now, for CountBrackets
};
