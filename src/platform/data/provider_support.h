#pragma once

#include <QString>

class TqvParams;

// What a dataset that runs SQL offers to code that does not know its class:
// setting and reading its command text and parameters, and running a statement
// that returns no rows.
class IqvProviderSupport {
public:
    virtual ~IqvProviderSupport() = default;

    virtual void PSSetCommandText(const QString& text) = 0;
    virtual QString PSGetCommandText() const = 0;
    virtual void PSSetParams(const TqvParams& params) = 0;
    virtual TqvParams* PSGetParams() = 0;
    virtual bool PSIsSQLSupported() const = 0;
    // Runs SQL with Params (bound by name); returns the number of rows affected.
    virtual int PSExecuteStatement(const QString& sql, const TqvParams& params) = 0;
};
