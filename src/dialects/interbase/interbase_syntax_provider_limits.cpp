// Row limits of InterBase: the ROWS clause of the outermost statement, which InterBase also
// reads after a union. ROWS counts from 1 and names the last row, so an offset o and a count c
// become ROWS o + 1 TO o + c. The limit texts are checked before anything is built, so that a
// text that does not parse raises its parse error instead of leaving an incomplete clause.

#include "dialects/interbase/interbase_syntax_provider.h"

#include "core/metadata/metadata_field.h" // completes the column nodes
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "dialects/interbase/interbase_nodes_extenders.h"

#include <limits>
#include <optional>

namespace {

constexpr qint64 kMaxRowNumber = std::numeric_limits<qint64>::max();

TIBSQLSelectStatementExtender* StatementExtender(TSQLSubSelectStatement* AQuery) {
    return AQuery ? AQuery->ExtenderAs<TIBSQLSelectStatementExtender>() : nullptr;
}

// The text as a whole number, or none when it is not one.
std::optional<qint64> WholeNumber(const QString& AText) {
    bool ok = false;
    const qint64 value = AText.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<qint64> WholeNumber(TqvBaseSQLContext* AContext, TSQLExpressionItem* AValue) {
    if (!qvAstIsA<TSQLExpressionConstant>(AValue))
        return std::nullopt;
    return WholeNumber(qvNodeSQL(AValue, AContext->SQLBuilderExpressionForServer()));
}

// The limit text as an expression; none for an empty text. A text that does not parse raises
// its parse error, and so does a negative number.
std::unique_ptr<TSQLExpressionItem> ParsedLimit(TqvBaseSQLContext* AContext, const QString& AText) {
    if (AText.trimmed().isEmpty())
        return nullptr;
    const std::optional<qint64> number = WholeNumber(AText);
    if (number && *number < 0)
        throw EqvSQLError(QStringLiteral("A row limit cannot be negative"), AText);
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> limit = AContext->ParseExpression(AText, &errors);
    if (!limit)
        throw EqvSQLError(errors.isEmpty() ? QStringLiteral("Invalid row limit")
                                           : errors.join(QLatin1Char('\n')),
                          AText);
    return limit;
}

std::unique_ptr<TSQLExpressionItem> Number(TqvBaseSQLContext* AContext, qint64 AValue) {
    std::unique_ptr<TSQLExpressionConstant> constant = TSQLExpressionConstant::Create(AContext);
    constant->AddNumber(QString::number(AValue));
    return constant;
}

// An operand of "+" that keeps its own grouping when written: anything but a constant, a
// column or a parameter goes in brackets.
std::unique_ptr<TSQLExpressionItem> Operand(TqvBaseSQLContext* AContext,
                                            std::unique_ptr<TSQLExpressionItem> AValue) {
    if (qvAstIsA<TSQLExpressionConstant>(AValue.get()) ||
        qvAstIsA<TSQLExpressionColumn>(AValue.get()) ||
        qvAstIsA<TSQLExpressionParameter>(AValue.get()))
        return AValue;
    std::unique_ptr<TSQLExpressionBrackets> brackets = TSQLExpressionBrackets::Create(AContext);
    brackets->SetLExpression(std::move(AValue));
    return brackets;
}

std::unique_ptr<TSQLExpressionItem> Sum(TqvBaseSQLContext* AContext,
                                        std::unique_ptr<TSQLExpressionItem> ALeft,
                                        std::unique_ptr<TSQLExpressionItem> ARight) {
    std::unique_ptr<TSQLExpressionOperatorBinary> sum = TSQLExpressionOperatorBinary::Create(
        AContext, Operand(AContext, std::move(ALeft)), TSQLOperator::Create(AContext, "+"));
    sum->SetRExpression(Operand(AContext, std::move(ARight)));
    return sum;
}

// ROWS o + 1 TO o + c: computed when both are whole numbers whose sums fit, written as sums
// otherwise.
std::unique_ptr<TSQLSubQueryRowsClause>
RowsAfterOffset(TqvBaseSQLContext* AContext, std::unique_ptr<TSQLExpressionItem> AOffset,
                std::unique_ptr<TSQLExpressionItem> ACount) {
    std::unique_ptr<TSQLSubQueryRowsClause> rows = TSQLSubQueryRowsClause::Create(AContext);
    rows->ToByWord = TSQLRowsRangeWord::To;
    const std::optional<qint64> offset = WholeNumber(AContext, AOffset.get());
    const std::optional<qint64> count = WholeNumber(AContext, ACount.get());
    if (offset && count && *offset < kMaxRowNumber && *count <= kMaxRowNumber - *offset) {
        rows->SetCount(Number(AContext, *offset + 1));
        rows->SetToBy(Number(AContext, *offset + *count));
        return rows;
    }
    std::unique_ptr<TSQLExpressionItem> offsetCopy = AOffset->Clone(AContext);
    rows->SetCount(Sum(AContext, std::move(AOffset), Number(AContext, 1)));
    rows->SetToBy(Sum(AContext, std::move(offsetCopy), std::move(ACount)));
    return rows;
}

} // namespace

bool TqvIBSyntaxProvider::GetQueryLimits(TSQLSubSelectStatement* AQuery, QString& ALimitOffset,
                                         QString& ALimitCount) const {
    ALimitOffset.clear();
    ALimitCount.clear();
    TIBSQLSelectStatementExtender* clauses = StatementExtender(AQuery);
    TSQLSubQueryRowsClause* rows = clauses ? clauses->Rows() : nullptr;
    if (rows == nullptr || rows->Count() == nullptr || rows->Percent || rows->WithTies)
        return false;
    TqvBaseSQLContext* context = AQuery->SQLContext();
    if (rows->ToBy() == nullptr) {
        ALimitCount = qvNodeSQL(rows->Count(), context->SQLBuilderExpressionForServer());
        return true;
    }
    if (rows->ToByWord == TSQLRowsRangeWord::By)
        return false;
    const std::optional<qint64> first = WholeNumber(context, rows->Count());
    const std::optional<qint64> last = WholeNumber(context, rows->ToBy());
    if (!first || !last || *first < 1 || *last < *first - 1)
        return false;
    ALimitOffset = QString::number(*first - 1);
    ALimitCount = QString::number(*last - *first + 1);
    return true;
}

std::unique_ptr<TSQLSubSelectStatement>
TqvIBSyntaxProvider::TransformQueryLimits(TSQLSubSelectStatement* AQuery,
                                          const QString& ALimitOffset, const QString& ALimitCount) {
    if (AQuery == nullptr)
        return nullptr;
    TqvBaseSQLContext* context = AQuery->SQLContext();
    std::unique_ptr<TSQLExpressionItem> offset = ParsedLimit(context, ALimitOffset);
    std::unique_ptr<TSQLExpressionItem> count = ParsedLimit(context, ALimitCount);
    if (offset && !count)
        throw EqvSQLError(QStringLiteral("ROWS cannot skip rows without a row count"),
                          ALimitOffset);

    std::unique_ptr<TSQLSubSelectStatement> query = AQuery->Clone(context);
    TIBSQLSelectStatementExtender* clauses = StatementExtender(query.get());
    if (clauses == nullptr)
        throw EqvSQLError(QStringLiteral("Only the outermost statement can limit its rows"),
                          QString());
    query->RestoreColumnPrefixRecursive(true);
    clauses->SetRows(nullptr);
    if (offset) {
        clauses->SetRows(RowsAfterOffset(context, std::move(offset), std::move(count)));
    } else if (count) {
        std::unique_ptr<TSQLSubQueryRowsClause> rows = TSQLSubQueryRowsClause::Create(context);
        rows->SetCount(std::move(count));
        clauses->SetRows(std::move(rows));
    }
    query->PrepareAndFixupRecursive();
    return query;
}
