// What the fix-up records on a query parameter that is compared with a column: the
// operator as seen from the column, the compared object and field, and the group of
// conditions the comparison belongs to.

#include "core/sql/ast/fixup/query_fixup.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"

namespace {

// Looks through brackets before testing the class, so "(:p)" counts as the parameter itself. An
// operand of another class gives null, which the callers use as their test for the shape of a
// comparison.
template <class T>
T* Side(TSQLExpressionItem* AExpression) {
    return qvAstCast<T>(StripBrackets(AExpression));
}

// The operator of "parameter op column" as seen from the column: the same for "=",
// "<>" and "!=", mirrored for the four orderings, empty for any other.
QString MirroredOperator(const QString& AOperator) {
    // Swapping the sides turns an ordering round: ":p < Price" says the same as "Price > :p", so
    // "<" maps to ">". The lookup is by exact text, and an operator not listed yields a null
    // string.
    static const QHash<QString, QString> mirrored{
        {QStringLiteral("="), QStringLiteral("=")},   {QStringLiteral("<>"), QStringLiteral("<>")},
        {QStringLiteral("!="), QStringLiteral("!=")}, {QStringLiteral(">"), QStringLiteral("<")},
        {QStringLiteral("<"), QStringLiteral(">")},   {QStringLiteral(">="), QStringLiteral("<=")},
        {QStringLiteral("<="), QStringLiteral(">=")}};
    return mirrored.value(AOperator);
}

// The text of a node as written for the server.
QString ServerText(TastNode* ANode) {
    // SimpleSQL builds on a separate builder when the context's one is already building, so a text
    // can be taken here in the middle of another build.
    return ANode->SimpleSQL(ANode->SQLContext()->SQLBuilderExpressionForServer());
}

} // namespace

// Looks at one node and records only where a column faces a parameter directly; other operands
// leave the parameter as it was. Binary operators are handled first and completely, then the
// predicates that keep their tested expression on the left.
void TqvPrepareAndFixupVisitor::RecordParameterInfo(TastNodeBase* ANode,
                                                    const TqvPrepareAndFixupParam* AParam) {
    if (auto* binary = qvAstCast<TSQLExpressionOperatorBinary>(ANode)) {
        if (!binary->IsLogical())
            return;
        // The right side is tested first. With a column there the operator must be mirrored, so
        // ":p >= Total" records "<=". Two columns also end in this branch and record nothing,
        // since the left side is then no parameter.
        if (auto* column = Side<TSQLExpressionColumn>(binary->RExpression())) {
            if (auto* parameter = Side<TSQLExpressionParameter>(binary->LExpression()))
                FillParameterInfo(parameter, MirroredOperator(binary->OperatorName()), column,
                                  AParam);
        } else if (auto* columnLeft = Side<TSQLExpressionColumn>(binary->LExpression())) {
            // Here the column is already on the left, so the operator is passed on as written.
            if (auto* parameter = Side<TSQLExpressionParameter>(binary->RExpression()))
                FillParameterInfo(parameter, binary->OperatorName(), columnLeft, AParam);
        }
        return;
    }
    auto* operation = qvAstCast<TSQLExpressionOperation>(ANode);
    // BETWEEN, IN and LIKE count only when the tested expression is a column; "5 BETWEEN :a AND
    // :b" records nothing.
    auto* column = operation ? Side<TSQLExpressionColumn>(operation->LExpression()) : nullptr;
    if (!column)
        return;
    if (auto* between = qvAstCast<TSQLExpressionBetween>(ANode)) {
        // The range is split into one comparison per bound: "x BETWEEN :a AND :b" gives ">=" for
        // :a and "<=" for :b, and the negated form gives "<" and ">". Each bound is tested alone,
        // so a constant at one end doesn't keep the other from being recorded.
        const bool negated = between->HaveNot();
        if (auto* low = Side<TSQLExpressionParameter>(between->Min()))
            FillParameterInfo(low, QString::fromLatin1(negated ? "<" : ">="), column, AParam);
        if (auto* high = Side<TSQLExpressionParameter>(between->Max()))
            FillParameterInfo(high, QString::fromLatin1(negated ? ">" : "<="), column, AParam);
    } else if (auto* in = qvAstCast<TSQLExpressionInSet>(ANode)) {
        // Every parameter in the list gets the same operator, and items of other kinds are passed
        // over. The loop condition also covers a predicate without a set of items.
        const QString op = QString::fromLatin1(in->HaveNot() ? "Not In" : "In");
        for (int i = 0; in->SetItems() && i < in->SetItems()->Count(); ++i)
            if (auto* parameter = Side<TSQLExpressionParameter>(in->SetItems()->GetItems(i)))
                FillParameterInfo(parameter, op, column, AParam);
    } else if (auto* like = qvAstCast<TSQLExpressionLikeTemplate>(ANode)) {
        if (auto* parameter = Side<TSQLExpressionParameter>(like->Like()))
            FillParameterInfo(parameter,
                              (like->HaveNot() ? QStringLiteral("Not ") : QString()) +
                                  like->LikeOperator(),
                              column, AParam);
    }
}

// Group and operator are set for any column, bound or not. Compared object and metadata need the
// column's source, so without one they keep their former values.
void TqvPrepareAndFixupVisitor::FillParameterInfo(TSQLExpressionParameter* AParameter,
                                                  const QString& AOperator,
                                                  TSQLExpressionColumn* AColumn,
                                                  const TqvPrepareAndFixupParam* AParam) {
    AParameter->SetGroup(AParam->ParamGroup());
    AParameter->SetCompareOperator(AOperator);
    TSQLObjectColumn* column = AColumn->Column();
    TSQLFromSource* source = column ? column->Datasource() : nullptr;
    const TqvMetadataField* field = nullptr;
    if (source) {
        // An alias wins over the object's name: "FROM Orders o" records o. A source with neither
        // clears the compared object, so that no earlier name stays behind.
        if (TastNode* alias = source->AliasToken())
            AParameter->SetComparedObject(ServerText(alias));
        else if (const TSQLDatabaseObject* name = source->SourceName())
            AParameter->SetComparedObject(ServerText(const_cast<TSQLDatabaseObject*>(name)));
        else
            AParameter->SetComparedObject(QString());
        AParameter->SetMetadataObject(source->MetadataObject());
        AParameter->SetMetadataField(column->SharedMetadataField());
        const TqvBaseSyntaxProvider* provider = column->SQLContext()->SyntaxProvider();
        // Without a provider the index is -1, which takes the same path as a field that isn't
        // found.
        const int index =
            provider ? provider->FindFieldInFieldsList(column, source->ReadFieldsList()) : -1;
        if (index >= 0)
            field = source->ReadFieldsList()->GetItems(index);
    }
    // A known field supplies both its name and its type. Otherwise the name comes from the column
    // as written, and the data type is left untouched.
    if (field) {
        AParameter->SetComparedField(ServerText(field->Name()));
        AParameter->SetDataType(field->FieldType());
    } else if (column && column->Count() > 0) {
        AParameter->SetComparedField(ServerText(column->GetItems(0)));
    }
}
