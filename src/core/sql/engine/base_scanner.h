#pragma once

#include "core/foundation/string_buffers.h"
#include "core/sql/engine/buffer.h"
#include "core/sql/engine/char_set.h"
#include "core/sql/engine/start_table.h"
#include "core/sql/engine/tokens.h"
#include "platform/runtime/object.h"

#include <QChar>

#include <memory>
#include <vector>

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
    // answers the end-of-input token (text "EOF"). index must not be negative.
    TqvToken* GetToken(int index) {
        if (std::size_t(index) < tokens.size())
            return tokens[std::size_t(index)];
        return GetTokenSlow(index);
    }
    // The number of tokens of the whole text, end-of-input token included.
    int Count();

    bool AllowComments() const { return fAllowComments; }
    void SetAllowComments(bool value) { fAllowComments = value; }
    bool AllowSpaces() const { return fAllowSpaces; }
    void SetAllowSpaces(bool value) { fAllowSpaces = value; }

    // Given an identifier-shaped token, stores the keyword's kind in it when its
    // lower-cased text is one of the dialect's keywords (see TqvKeywordTable).
    virtual void LookupKeyword(TqvToken& token) = 0;

protected:
    // Reads one token from the current character on; never null.
    virtual std::unique_ptr<TqvToken> NextToken() = 0;
    // Sets start's DefaultState and entries.
    virtual void FillStartTable() = 0;

    // Reads the next character into valCh (as read) and ch (lower-cased; -1 at the end).
    void AdvanceChar();
    // At CR or LF: consumes CR LF, CR or LF and returns a kind-1 token (text CR LF, or
    // a single CR for a lone CR or LF) and counts the line. Otherwise null.
    std::unique_ptr<TqvToken> ScanNewLine();
    // Reads tokens until index is in the list or the end-of-input token was read.
    void FillTokensUpTo(int index);
    // The position of the current character, where a token starting here begins.
    TqvPos CurrentPos() const { return TqvPos{pos, pos - lineStart + 1, line}; }
    // The text read since the token that began at position start (its TqvPos::pos): a
    // copy of that slice of the input, made with one allocation; a single ASCII
    // character (a blank, a symbol) is a shared string and allocates nothing.
    QString TextFrom(int start) const;

    int tokensNextIndex = 0;
    bool tokensCompleted = false;
    // The tokens read so far, in order; they live in fTokenChunks.
    std::vector<TqvToken*> tokens;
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
    TqvToken* GetTokenSlow(int index);
    // Moves a token read by NextToken into the chunks and lists it.
    void StoreToken(TqvToken&& token);

    // Tokens are kept by value in chunks, so that a long text of n tokens costs about
    // n / 256 allocations for them; the chunks are reused by the next Init. The chunks
    // start small and double, because most scanners read a single name.
    static constexpr std::size_t kFirstTokenChunk = 8;
    static constexpr std::size_t kTokenChunk = 256;
    static constexpr std::size_t TokenChunkCapacity(std::size_t AChunk) {
        return AChunk >= 5 ? kTokenChunk : kFirstTokenChunk << AChunk;
    }
    std::vector<std::unique_ptr<TqvToken[]>> fTokenChunks;
    // The chunk the next token goes to, and how many of its slots are taken.
    std::size_t fChunk = 0;
    std::size_t fChunkUsed = 0;

    bool fAllowComments = true;
    bool fAllowSpaces = true;
};
