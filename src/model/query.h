#pragma once

#include "model/sub_query.h"

// The sub-query that stands for the whole statement: the root of the model. The
// component creates it in its constructor, owns it for its whole life (through
// TqvModelPtr) and clears and reloads it for every new statement.
class TqvQuery : public TqvSubQuery {
public:
    explicit TqvQuery(IqvQueryBuilder* AQueryBuilder);

protected:
    bool GetIsSubQuery() const override { return false; }
    // The sub-query behaviour, then the component's HandleQueryChanged.
    void DoAfterUpdated() override;
};
