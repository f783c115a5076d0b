/*
 * Builds the text of a parse error: the caller's message and, when there is a token to name, a
 * localised sentence quoting it. The constructors compose the text from their arguments; the
 * setters that change the token's text or position have BuildErrorMessage compose it anew from the
 * caller's message, which is stored apart for this. Sentences are looked up by key, with a
 * built-in English text to fall back on. The raising functions at the end share one helper.
 */
#include "core/sql/engine/sql_error.h"

#include "core/foundation/localizers.h"
#include "platform/runtime/format.h"

namespace {

const QString kUnexpectedTokenAtKey = QStringLiteral("qvQBUnexpectedTokenAt");
// The number before each colon picks the argument: 0 is the token's text, 1 its line and 2 its
// column, whatever order a translation puts them in.
const QString kUnexpectedTokenAtText =
    QStringLiteral(" Unexpected token \"%0:s\" at line %1:d, pos %2:d");
const QString kUnexpectedTokenKey = QStringLiteral("qvQBUnexpectedToken");
const QString kUnexpectedToken = QStringLiteral(" Unexpected token \"%s\"");
const QString kNestingTooDeepKey = QStringLiteral("qvQBNestingTooDeep");
const QString kNestingTooDeep = QStringLiteral("nesting too deep");
const QString kZeroLengthIdentifierKey = QStringLiteral("qvQBZeroLengthIdentifier");
const QString kZeroLengthIdentifier = QStringLiteral("zero-length quoted identifier");
const QString kParameterNumberTooLargeKey = QStringLiteral("qvQBParameterNumberTooLarge");
const QString kParameterNumberTooLarge = QStringLiteral("parameter number too large");

QString Localized(const QString& key, const QString& defaultText) {
    const TqvQBLocalizerStandalone* localizer = GlobalLocalizer();
    return localizer ? localizer->ReadWideString(key, defaultText) : defaultText;
}

// Formats the localised sentence; a translation whose placeholders do not fit the
// arguments falls back to the built-in text rather than losing the error.
QString Sentence(const QString& key, const QString& defaultText,
                 std::initializer_list<TqvFormatArg> args) {
    const QString text = Localized(key, defaultText);
    try {
        return qvFormat(text, args);
    } catch (const EqvConvertError&) {
        return qvFormat(defaultText, args);
    }
}

QString WithSentence(const QString& message, const QString& sentence) {
    return message + QStringLiteral("\r\n") + sentence;
}

QString AtText(const QString& tokenText, const TqvPos& position) {
    return Sentence(kUnexpectedTokenAtKey, kUnexpectedTokenAtText,
                    {tokenText, position.line, position.col});
}

QString PlainText(const QString& tokenText) {
    return Sentence(kUnexpectedTokenKey, kUnexpectedToken, {tokenText});
}

} // namespace

// The base is initialised before the members, so its text is made from the arguments and not by
// BuildErrorMessage, which reads the members.
EqvSQLError::EqvSQLError(const QString& message, const TqvToken* token, TqvParseErrorKind kind)
    : EqvException(token ? WithSentence(message, AtText(token->val, token->pos)) : message)
    , fErrorMessage(message)
    , fErrorKind(kind) {
    if (token) {
        fErrorPos = token->pos;
        fErrorTokenValue = token->val;
    }
}

EqvSQLError::EqvSQLError(const QString& message, const QString& tokenText, const TqvPos& position)
    : EqvException(WithSentence(message, AtText(tokenText, position)))
    , fErrorMessage(message)
    , fErrorPos(position)
    , fErrorTokenValue(tokenText) {}

EqvSQLError::EqvSQLError(const QString& message, const QString& tokenText)
    : EqvException(WithSentence(message, PlainText(tokenText)))
    , fErrorMessage(message)
    , fErrorTokenValue(tokenText) {}

void EqvSQLError::SetErrorPos(const TqvPos& value) {
    fErrorPos = value;
    BuildErrorMessage();
}

void EqvSQLError::SetErrorTokenValue(const QString& value) {
    if (value == fErrorTokenValue)
        return;
    fErrorTokenValue = value;
    BuildErrorMessage();
}

// An empty token text is tested first and leaves the message alone, whatever the position. A -1 in
// either pos or col counts as unknown; an error made from a token text alone starts that way, and
// gains its line and column once SetErrorPos is called.
void EqvSQLError::BuildErrorMessage() {
    if (fErrorTokenValue.isEmpty())
        SetMessage(fErrorMessage);
    else if (fErrorPos.pos == -1 || fErrorPos.col == -1)
        SetMessage(WithSentence(fErrorMessage, PlainText(fErrorTokenValue)));
    else
        SetMessage(WithSentence(fErrorMessage, AtText(fErrorTokenValue, fErrorPos)));
}

QString qvNestingTooDeepMessage() {
    return Localized(kNestingTooDeepKey, kNestingTooDeep);
}

namespace {

[[noreturn]] void RaiseInvalidStatement(const QString& AMessage, const QString& ATokenText,
                                        const TqvPos& APos) {
    // This constructor leaves the default kind, ekNotSelectStatement, so the kind is set before
    // the throw. It is no part of the text, which needs no rebuilding.
    EqvSQLError error(AMessage, ATokenText, APos);
    error.SetErrorKind(ekInvalidSelectStatement);
    throw error;
}

} // namespace

void qvRaiseNestingTooDeep(const QString& ATokenText, const TqvPos& APos) {
    RaiseInvalidStatement(qvNestingTooDeepMessage(), ATokenText, APos);
}

void qvRaiseZeroLengthIdentifier(const QString& ATokenText, const TqvPos& APos) {
    RaiseInvalidStatement(Localized(kZeroLengthIdentifierKey, kZeroLengthIdentifier), ATokenText,
                          APos);
}

void qvRaiseParameterNumberTooLarge(const QString& ATokenText, const TqvPos& APos) {
    RaiseInvalidStatement(Localized(kParameterNumberTooLargeKey, kParameterNumberTooLarge),
                          ATokenText, APos);
}
