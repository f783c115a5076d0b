#pragma once

#include "model/first_error.h"
#include "model/query_builder_intf.h"

#include <exception>

// The component's update bracket for the lifetime of a scope. Closing it may announce
// changes and so raise; when the scope is left by an exception, an error of the closing
// is dropped and the first one goes on.
class TqvComponentUpdateScope {
public:
    explicit TqvComponentUpdateScope(IqvQueryBuilder* AQueryBuilder)
        : fQueryBuilder(AQueryBuilder)
        , fUncaught(std::uncaught_exceptions()) {
        fQueryBuilder->BeginUpdate();
    }
    TqvComponentUpdateScope(const TqvComponentUpdateScope&) = delete;
    TqvComponentUpdateScope& operator=(const TqvComponentUpdateScope&) = delete;
    ~TqvComponentUpdateScope() noexcept(false) {
        qvCloseBracketOnScopeExit(fUncaught, [this] { fQueryBuilder->EndUpdate(); });
    }

private:
    IqvQueryBuilder* fQueryBuilder;
    int fUncaught;
};
