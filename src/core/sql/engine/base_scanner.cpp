#include "core/sql/engine/base_scanner.h"

#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

// The most token pointers reserved for a text ahead of reading it.
constexpr std::size_t kMostTokensReserved = std::size_t(1) << 14;

} // namespace

TqvBaseScanner::TqvBaseScanner() {
    ignore.SetItems(' ', true);
}

TqvBaseScanner::~TqvBaseScanner() = default;

void TqvBaseScanner::Init(const QString& text) {
    if (!Buffer)
        Buffer = std::make_unique<TqvBuffer>();
    Buffer->Fill(text);
    pos = -1;
    line = 1;
    lineStart = 0;
    AdvanceChar();
    tokens.clear();
    fChunksStarted = 0;
    fChunk = nullptr;
    fChunkCapacity = 0;
    fChunkUsed = 0;
    tokensCompleted = false;
    fTooDeepPos.reset();
    fBrackets = 0;
}

int TqvBaseScanner::Count() {
    FillTokensUpTo(std::numeric_limits<int>::max());
    return int(tokens.size());
}

std::uint64_t TqvBaseScanner::NewKeywordsKey() {
    static std::atomic<std::uint64_t> last{TqvTokenTexts::kNoOwner};
    return ++last;
}

int TqvBaseScanner::LowerWide(int c) {
    return QChar(char16_t(c)).toLower().unicode();
}

void TqvBaseScanner::StartChunk() {
    const std::size_t index = fChunksStarted++;
    fChunkCapacity = TokenChunkCapacity(index);
    if (index == fTokenChunks.size())
        fTokenChunks.push_back(std::make_unique<TqvToken[]>(fChunkCapacity));
    fChunk = fTokenChunks[index].get();
    fChunkUsed = 0;
    // Past the first chunk the text is more than a name: room for the pointers to its
    // tokens is made once, from its length (a token is about two characters or more).
    // A long text may hold few tokens (a long string), so the guess stops at a bound
    // and the list grows on from there as it would.
    if (index == 1)
        tokens.reserve(
            std::min(std::size_t(TextLength()) / 2 + kFirstTokenChunk * 2, kMostTokensReserved));
}

void TqvBaseScanner::ReadToken(TqvToken& AToken) {
    std::unique_ptr<TqvToken> token = NextToken();
    QV_ASSERT_MSG(token != nullptr, "NextToken returned no token");
    AToken = std::move(*token);
}

QString TqvBaseScanner::KeptTextOf(int AStart, int ALength) {
    TqvTokenTexts* texts = IsKeptLength(ALength) ? WordTexts() : nullptr;
    return texts ? texts->Find(TextData() + AStart, ALength).text : CopyFrom(AStart, ALength);
}

void TqvBaseScanner::SetWordTextSlow(TqvToken& AToken, int AStart, int ALength) {
    if (fKeywordsKey == TqvTokenTexts::kNoOwner)
        fKeywordsKey = KeywordsKey();
    TqvTokenTexts* texts = IsKeptLength(ALength) ? WordTexts() : nullptr;
    if (texts) {
        SetKeptWordText(AToken, TextData(), AStart, ALength, *texts);
        return;
    }
    AToken.val = CopyFrom(AStart, ALength);
    LookupKeyword(AToken);
}

QString TqvBaseScanner::CopyFrom(int AStart, int ALength) const {
    return ALength > 0 ? QString(reinterpret_cast<const QChar*>(TextData() + AStart), ALength)
                       : QString();
}

void TqvBaseScanner::LookupNewWord(TqvToken& AToken, int AStart, int ALength) {
    const int kind = AToken.kind;
    LookupKeyword(AToken);
    // Found again: whatever LookupKeyword did, the entry is where the text is now.
    TqvTokenTexts::Entry& entry = WordTexts()->Find(TextData() + AStart, ALength);
    entry.tag = AToken.kind != kind ? AToken.kind : kNotAKeyword;
    entry.tagOwner = fKeywordsKey;
    // The keyword table may have given an equal constant string: keep that one.
    if (AToken.val.constData() != entry.text.constData() && AToken.val == entry.text)
        entry.text = AToken.val;
}

std::unique_ptr<TqvToken> TqvBaseScanner::ScanNewLine() {
    if (ch != '\r' && ch != '\n')
        return nullptr;
    auto token = std::make_unique<TqvToken>();
    token->kind = qvTokenEol;
    token->pos = CurrentPos();
    token->val = ReadNewLine();
    return token;
}

QString TqvBaseScanner::ReadNewLine() {
    QV_ASSERT(ch == '\r' || ch == '\n');
    const bool crLf = ch == '\r' && Buffer->Peek() == '\n';
    AdvanceChar();
    if (crLf)
        AdvanceChar();
    ++line;
    lineStart = pos;
    return crLf ? QStringLiteral("\r\n") : QStringLiteral("\r");
}

TqvToken* TqvBaseScanner::FillTokensUpTo(int index) {
    return ReadTokensUpTo(index, [this](TqvToken& AToken) {
        ReadToken(AToken);
        CountBrackets(AToken);
        return AToken.kind == qvTokenEof;
    });
}
