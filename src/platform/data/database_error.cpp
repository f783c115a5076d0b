/*
 * Carries a driver's state and native error code to the handler beside the message.
 */
#include "platform/data/database_error.h"

EqvDatabaseError::EqvDatabaseError(const QString& message, QString sqlState, int nativeError)
    : EqvException(message)
    , fSQLState(std::move(sqlState))
    , fNativeError(nativeError) {}
