#include "core/sql/engine/base_scanner.h"

#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <array>
#include <limits>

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
    fChunk = 0;
    fChunkUsed = 0;
    tokensNextIndex = 0;
    tokensCompleted = false;
}

TqvToken* TqvBaseScanner::GetTokenSlow(int index) {
    QV_ASSERT(index >= 0);
    FillTokensUpTo(index);
    if (std::size_t(index) < tokens.size())
        return tokens[std::size_t(index)];
    return tokens.back();
}

int TqvBaseScanner::Count() {
    FillTokensUpTo(std::numeric_limits<int>::max());
    return int(tokens.size());
}

void TqvBaseScanner::AdvanceChar() {
    const int c = Buffer->Read();
    ++pos;
    if (c < 0) {
        valCh = QChar();
        ch = -1;
        return;
    }
    valCh = QChar(char16_t(c));
    if (c < 128)
        ch = (c >= 'A' && c <= 'Z') ? c + 32 : c;
    else
        ch = valCh.toLower().unicode();
}

void TqvBaseScanner::StoreToken(TqvToken&& token) {
    if (fChunkUsed == TokenChunkCapacity(fChunk)) {
        ++fChunk;
        fChunkUsed = 0;
    }
    if (fChunk == fTokenChunks.size())
        fTokenChunks.push_back(std::make_unique<TqvToken[]>(TokenChunkCapacity(fChunk)));
    TqvToken* slot = &fTokenChunks[fChunk][fChunkUsed++];
    *slot = std::move(token);
    tokens.push_back(slot);
}

QString TqvBaseScanner::TextFrom(int start) const {
    // One shared string per ASCII character, made once for the process.
    static const std::array<QString, 128> kSingles = [] {
        std::array<QString, 128> singles;
        for (int c = 0; c < 128; ++c)
            singles[std::size_t(c)] = QString(QChar(c));
        return singles;
    }();
    const QString& text = Buffer->Text();
    const int end = std::min(pos, int(text.size()));
    if (end - start == 1 && text.at(start).unicode() < 128)
        return kSingles[text.at(start).unicode()];
    return end > start ? QString(text.constData() + start, end - start) : QString();
}

std::unique_ptr<TqvToken> TqvBaseScanner::ScanNewLine() {
    if (ch != '\r' && ch != '\n')
        return nullptr;
    auto token = std::make_unique<TqvToken>();
    token->kind = qvTokenEol;
    token->pos = CurrentPos();
    if (ch == '\r') {
        AdvanceChar();
        if (ch == '\n') {
            AdvanceChar();
            token->val = QStringLiteral("\r\n");
        } else {
            token->val = QStringLiteral("\r");
        }
    } else {
        AdvanceChar();
        token->val = QStringLiteral("\r");
    }
    ++line;
    lineStart = pos;
    return token;
}

void TqvBaseScanner::FillTokensUpTo(int index) {
    if (tokensCompleted)
        return;
    QV_ASSERT_MSG(Buffer != nullptr, "scanner used before Init");
    const std::size_t wanted = std::size_t(index) + 1;
    while (tokens.size() < wanted) {
        std::unique_ptr<TqvToken> token = NextToken();
        QV_ASSERT_MSG(token != nullptr, "NextToken returned no token");
        const bool eof = token->kind == qvTokenEof;
        if (eof)
            token->val = QStringLiteral("EOF");
        StoreToken(std::move(*token));
        tokensNextIndex = int(tokens.size());
        if (eof) {
            tokensCompleted = true;
            break;
        }
    }
}
