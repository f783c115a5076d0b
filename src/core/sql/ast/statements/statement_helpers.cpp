/*
 * Decides whether an optional SQL keyword is written, and writes runs of keywords with a space
 * between neighbours.
 */
#include "core/sql/ast/statements/statement_helpers.h"

#include "core/sql/ast/node_list.h"
#include "core/sql/builder/sql_builder.h"

bool qvIsOptionalKeywordWritten(bool AGiven, TqvSkipKeywordMode AMode, bool AMandatory) {
    // A given word under skSkipIfPossible falls through, and is still written when AMandatory is
    // set.
    if (AGiven && AMode != skSkipIfPossible)
        return true;
    return AMandatory || AMode == skPrintAlways;
}

void qvWriteKeywords(TSQLBuilder* ABuilder, std::initializer_list<QString> AKeywords) {
    bool first = true;
    for (const QString& keyword : AKeywords) {
        if (!first)
            ABuilder->Space(kqvBreakInPart);
        ABuilder->WriteKeyword(keyword);
        first = false;
    }
}
