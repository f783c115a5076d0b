#pragma once

#include "platform/runtime/exceptions.h"

// A database refused a connection or a statement, or a dataset was misused.
// SQLState is the five-character state of the driver's first diagnostic record
// ("08001", "42S02"), empty when the error did not come from a driver.
class EqvDatabaseError : public EqvException {
public:
    explicit EqvDatabaseError(const QString& message, QString sqlState = QString(),
                              int nativeError = 0);

    const QString& SQLState() const noexcept { return fSQLState; }
    int NativeError() const noexcept { return fNativeError; }

private:
    QString fSQLState;
    int fNativeError;
};
