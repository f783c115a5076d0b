#pragma once

#include "core/sql/engine/tokens.h"
#include "platform/runtime/exceptions.h"

enum TqvParseErrorKind {
    ekNotSelectStatement,
    ekInvalidSelectStatement,
    ekNotASingleSelectStatement,
};

// SQL text that cannot be parsed. The user-visible message is the caller's message,
// a line break and a localised sentence naming the offending token with its line
// and column (or without them when the position is unknown). The caller's message is
// taken as it stands: a "%" in it (an object name, a translation) is not a format.
class EqvSQLError : public EqvException {
public:
    // With a token: the token's text and position are reported; without one (null)
    // the message stands alone and the position reads -1.
    EqvSQLError(const QString& message, const TqvToken* token,
                TqvParseErrorKind kind = ekNotSelectStatement);
    EqvSQLError(const QString& message, const QString& tokenText, const TqvPos& position);
    // A token text without a position.
    EqvSQLError(const QString& message, const QString& tokenText);

    const QString& ErrorMessage() const { return fErrorMessage; }
    const TqvPos& ErrorPos() const { return fErrorPos; }
    void SetErrorPos(const TqvPos& value);
    const QString& ErrorTokenValue() const { return fErrorTokenValue; }
    void SetErrorTokenValue(const QString& value);
    TqvParseErrorKind ErrorKind() const { return fErrorKind; }
    void SetErrorKind(TqvParseErrorKind value) { fErrorKind = value; }

private:
    void BuildErrorMessage();

    QString fErrorMessage;
    TqvPos fErrorPos{-1, -1, 0};
    QString fErrorTokenValue;
    TqvParseErrorKind fErrorKind = ekNotSelectStatement;
};

// The message of a text whose brackets, sub-queries and derived tables nest deeper
// than the parser takes, localised: "nesting too deep".
QString qvNestingTooDeepMessage();
// Raises EqvSQLError ("nesting too deep", ekInvalidSelectStatement) at the token.
[[noreturn]] void qvRaiseNestingTooDeep(const QString& ATokenText, const TqvPos& APos);
// Raises EqvSQLError ("zero-length quoted identifier", ekInvalidSelectStatement) at the
// token: a name between quotes with nothing in them has no text to write back.
[[noreturn]] void qvRaiseZeroLengthIdentifier(const QString& ATokenText, const TqvPos& APos);
// Raises EqvSQLError ("parameter number too large", ekInvalidSelectStatement) at the
// token: a positional parameter's number that no parameter index holds.
[[noreturn]] void qvRaiseParameterNumberTooLarge(const QString& ATokenText, const TqvPos& APos);
