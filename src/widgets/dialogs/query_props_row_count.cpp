/*
 * Tries the text as an integer first and asks the SQL parser only when that fails and the dialect
 * accepts expressions; returning without an exception means the text was accepted.
 */
#include "widgets/dialogs/query_props_row_count.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

void qvCheckRowCountText(TqvBaseSQLContext* AContext, const QString& AText,
                         TqvRowCountText AAccepted) {
    bool isInteger = false;
    const int count = AText.toInt(&isInteger);
    if (isInteger) {
        // "-5" reads as an integer, so it raises here and never reaches the parser.
        if (count < 0)
            throw EqvException(QStringLiteral("'%1' is a negative row count").arg(AText));
        return;
    }
    if (AAccepted == TqvRowCountText::WholeNumber)
        throw EqvException(QStringLiteral("'%1' is not a valid integer value").arg(AText));
    QStringList errors;
    if (AContext->ParseExpression(AText, &errors) == nullptr)
        throw EqvException(QStringLiteral("'%1' is neither an integer nor an expression. %2")
                               .arg(AText, errors.join(QLatin1Char(' '))));
}
