#pragma once

#include <QObject>

// Which part of the query is meant: the SQL builder component writes it, and the
// query-builder component shows the sub-query tabs it selects.
class TqvQueryParts {
    Q_GADGET

public:
    enum TqvQueryPart {
        qvqpQuery,        // the whole statement
        qvqpSubQuery,     // the component's active sub-query
        qvqpUnionSubQuery // the active union part of the active sub-query
    };
    Q_ENUM(TqvQueryPart)
};
using TqvQueryPart = TqvQueryParts::TqvQueryPart;
using enum TqvQueryParts::TqvQueryPart;
