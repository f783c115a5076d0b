/*
 * Throws EqvException for a token kind outside the set, naming the kind and 0..1023.
 */
#include "core/sql/engine/kind_set.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

void qvKindOutOfRange(int kind) {
    throw EqvException(qvFormat(QStringLiteral("Token kind %d is outside the range 0..%d"),
                                {kind, TqvKindSet::kMaxKinds - 1}));
}
