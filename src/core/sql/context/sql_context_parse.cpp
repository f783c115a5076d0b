// The SQL context's parse entry points: every text that becomes a syntax tree goes
// through one of them. Each call runs its own scanner and parser of the dialect, so
// contexts on different threads can parse at the same time.

#include "core/sql/context/sql_context.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/parse_session.h"
#include "core/sql/engine/base_scanner.h"
#include "core/sql/engine/identifier_quoting.h"
#include "core/sql/engine/sql_error.h"
#include "platform/runtime/exceptions.h"

namespace {

bool IsSkippedBeforeStatement(const TqvToken* AToken) {
    return AToken->kind == qvTokenEol || AToken->kind == qvTokenBlanks || AToken->isComment ||
           AToken->val == QLatin1String("(");
}

// Whether the token's upper-cased text is AWord (upper case). An ASCII text, as nearly
// every one is, is compared as it stands, without an upper-cased copy.
bool IsWord(const TqvToken* AToken, QLatin1String AWord) {
    const QString& text = AToken->val;
    for (const QChar c : text)
        if (c.unicode() >= 128)
            return text.toUpper() == AWord;
    return text.compare(AWord, Qt::CaseInsensitive) == 0;
}

// Whether the UPDATE at AIndex ends a row-locking clause (FOR UPDATE, FOR NO KEY
// UPDATE) rather than opening a statement; only tokens after AFirst are looked at.
bool IsLockingClause(TqvBaseScanner* AScanner, int AFirst, int AIndex) {
    QStringList before;
    for (int i = AIndex - 1; i > AFirst && before.size() < 3; --i) {
        const TqvToken* token = AScanner->GetToken(i);
        if (token->kind != qvTokenEol && token->kind != qvTokenBlanks && !token->isComment)
            before << token->val.toUpper();
    }
    static const QStringList kNoKey{QStringLiteral("KEY"), QStringLiteral("NO"),
                                    QStringLiteral("FOR")};
    return before.value(0) == QLatin1String("FOR") || before == kNoKey;
}

// The quoted forms a name is tried in when it does not parse as it stands.
QString InQuotes(const TqvBaseSyntaxProvider* AProvider, const QString& AText) {
    return AProvider->QuoteBegin() + AText + AProvider->QuoteEnd();
}

// A name that cannot be read (empty quotes, brackets nested too deeply) is none, as a
// name that does not parse is: callers offer names typed or loaded and test the result.
template <class T>
std::unique_ptr<T> RunNameParse(TqvParseSession& ASession,
                                void (TqvBaseParser::*AWayCalc)(TqvWayPointsList&),
                                std::unique_ptr<T> (TqvBaseParser::*ABuild)()) {
    try {
        return ASession.Run(AWayCalc, ABuild);
    } catch (const EqvSQLError&) {
        return nullptr;
    }
}

} // namespace

// ---- name level ----

std::unique_ptr<TastTokenIdentifier> TqvBaseSQLContext::ParseIdentifier(const QString& AText) {
    if (SyntaxProvider() == nullptr)
        return TastTokenIdentifier::Create(this, AText, false);
    if (AText.isEmpty())
        return nullptr;
    TqvParseSession session(SyntaxProvider(), this, AText, false);
    return RunNameParse(session, &TqvBaseParser::ParseIdentifierWayCalc,
                        &TqvBaseParser::ParseIdentifier);
}

std::unique_ptr<TastTokenIdentifier>
TqvBaseSQLContext::ParseIdentifierQuoteIfNeed(const QString& AText) {
    QV_ASSERT(!AText.isEmpty());
    if (auto identifier = ParseIdentifier(AText))
        return identifier;
    const TqvBaseSyntaxProvider* provider = RequireSyntaxProvider();
    // Quotes put around a text that holds them read as another name ("" as ")
    if (auto identifier = ParseIdentifier(InQuotes(provider, AText));
        identifier && identifier->Token() == AText)
        return identifier;
    if (provider->QuoteBegin().isEmpty() || provider->QuoteEnd().isEmpty())
        return nullptr;
    return ParseIdentifier(
        QuoteIdentifierText(AText, provider->QuoteBegin(), provider->QuoteEnd()));
}

std::unique_ptr<TSQLQualifiedName> TqvBaseSQLContext::ParseQualifiedName(const QString& AText) {
    if (SyntaxProvider() == nullptr) {
        auto name = TSQLQualifiedName::Create(this);
        name->AddName(AText, false);
        return name;
    }
    if (AText.isEmpty())
        return nullptr;
    return ParseObjectName(AText);
}

std::unique_ptr<TSQLQualifiedName>
TqvBaseSQLContext::ParseQualifiedNameQuoteIfNeed(const QString& AText) {
    if (AText.isEmpty())
        return nullptr;
    if (auto name = ParseQualifiedName(AText))
        return name;
    return ParseQualifiedName(InQuotes(RequireSyntaxProvider(), AText));
}

std::unique_ptr<TSQLDatabaseObject> TqvBaseSQLContext::ParseObjectName(const QString& AText) {
    if (SyntaxProvider() == nullptr) {
        auto name = TSQLDatabaseObject::Create(this);
        name->AddName(AText, false);
        return name;
    }
    TqvParseSession session(SyntaxProvider(), this, AText);
    return RunNameParse(session, &TqvBaseParser::ParseObjectNameWayCalc,
                        &TqvBaseParser::ParseObjectName);
}

std::unique_ptr<TSQLDatabaseObject>
TqvBaseSQLContext::ParseObjectNameQuoteIfNeed(const QString& AText) {
    if (AText.isEmpty())
        return nullptr;
    if (auto name = ParseObjectName(AText))
        return name;
    return ParseObjectName(InQuotes(RequireSyntaxProvider(), AText));
}

// ---- the SELECT-statement test ----

bool TqvBaseSQLContext::IsSelectStatement(const QString& AText) {
    std::unique_ptr<TqvBaseScanner> scanner = RequireSyntaxProvider()->CreateScanner();
    scanner->Init(AText);
    TqvToken* errorToken = nullptr;
    return IsSelectStatement(scanner.get(), errorToken);
}

bool TqvBaseSQLContext::IsSelectStatement(TqvBaseScanner* AScanner, TqvToken*& AErrorToken) {
    return IsSelectStatement(AScanner, 0, -1, AErrorToken);
}

bool TqvBaseSQLContext::IsSelectStatement(TqvBaseScanner* AScanner, int AFirstToken, int ALastToken,
                                          TqvToken*& AErrorToken) {
    QV_ASSERT(AScanner != nullptr);
    // Tokens are read only as far as the test looks (the parse that follows reads on
    // from there): a token past the end is the end-of-input token, which is neither
    // skipped nor a word looked for, so the test stops there at the latest.
    const auto inRange = [ALastToken](int AIndex) {
        return ALastToken < 0 || AIndex <= ALastToken;
    };
    int index = AFirstToken;
    while (inRange(index) && IsSkippedBeforeStatement(AScanner->GetToken(index)))
        ++index;
    TqvToken* first = AScanner->GetToken(index);
    AErrorToken = nullptr;
    if (IsWord(first, QLatin1String("SELECT")))
        return true;
    if (!IsWord(first, QLatin1String("WITH"))) {
        AErrorToken = first;
        return false;
    }
    // A WITH clause also opens data-changing statements; the words are looked for
    // only after the WITH, so a query ending in FOR UPDATE stays a query when its
    // UPDATE follows the word FOR.
    for (int i = index + 1; inRange(i); ++i) {
        TqvToken* token = AScanner->GetToken(i);
        if (token->IsEof())
            break;
        const bool update = IsWord(token, QLatin1String("UPDATE"));
        if (!update && !IsWord(token, QLatin1String("INSERT")))
            continue;
        if (update && IsLockingClause(AScanner, index, i))
            continue;
        AErrorToken = token;
        return false;
    }
    return true;
}
