// What the base dialect can tell about parsed expressions and names: the type of an
// expression, which field of a list a column names, and how many leading parts of a
// column reference name a database object.

#include "core/sql/provider/syntax_provider.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/functions.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/name_tokens.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "platform/runtime/exceptions.h"

#include <vector>

namespace {

using TTokens = TqvNameTokens;

// Type and type name are written together because CalcExpressionType takes an expression as done
// only when both are set.
void SetType(TSQLExpressionItem* AExpr, TFieldType AType, const QString& AName) {
    AExpr->SetDataType(AType);
    AExpr->SetDataTypeName(AName);
}

// The one-part name of a call in lower case; empty for a missing or dotted name.
QString SimpleName(const TSQLQualifiedName* AName) {
    // COUNT and Count both become "count", so callers compare with lower-case literals. A dotted
    // call such as s.max has two parts and gives an empty name, which keeps it from being taken
    // for the built-in aggregate.
    return AName && AName->Count() == 1 ? AName->GetItems(0)->Token().toLower() : QString();
}

// True when APrefix has fewer tokens than AList and equals its first tokens.
bool IsProperPrefix(TqvBaseSQLContext* AContext, const TTokens& APrefix, const TTokens& AList) {
    // The strict size test leaves at least one token of AList for the column itself: s.t leads
    // s.t.a, but s.t does not properly lead s.t.
    return APrefix.size() < AList.size() && qvNameTokensLead(AContext, APrefix, AList);
}

// Either list may be empty, so an absent default database simply adds nothing in front of a
// column.
TTokens Joined(const TTokens& A, const TTokens& B) {
    TTokens joined = A;
    joined.insert(joined.end(), B.begin(), B.end());
    return joined;
}

// Answers null for a missing block, a missing or empty select list, and a first item that is not
// an expression, such as a star.
TSQLSelectItemExpression* FirstSelectItem(TSQLSubQuerySelectExpression* ABlock) {
    if (!ABlock || !ABlock->SelectItems() || ABlock->SelectItems()->Count() == 0)
        return nullptr;
    return qvAstCast<TSQLSelectItemExpression>(ABlock->SelectItems()->GetItems(0));
}

// True when the fix-up took the item's output field type from CalcExpressionType of
// its expression, as it does for every item but a plain column. The fix-up computes
// a block's fields before those of the blocks around it, so such a field already
// holds the answer, unknown included: asking again would walk a chain of nested
// sub-queries once per level.
bool IsTypedFromExpression(TSQLSelectItemExpression* AItem) {
    return AItem && AItem->Expression() &&
           !qvAstCast<TSQLExpressionColumn>(StripBrackets(AItem->Expression()));
}

} // namespace

// ---- expression types ----

bool TqvBaseSyntaxProvider::CalcExpressionType(TSQLExpressionItem* AExpr) {
    if (!AExpr)
        return false;
    // An earlier answer is reused, and the handler at the end is not called again. An unknown
    // result does not pass this test, so it is worked out anew on each call.
    if (AExpr->DataType() != ftUnknown && !AExpr->DataTypeName().isEmpty())
        return true;
    // The type of another expression, copied when known.
    const auto copyFrom = [&](TSQLExpressionItem* ASource) {
        // The recursion stores the type on the source expression too and reports it to the handler
        // before AExpr is reported.
        if (!ASource || !CalcExpressionType(ASource))
            return false;
        SetType(AExpr, ASource->DataType(), ASource->DataTypeName());
        return true;
    };
    bool known = false;
    const auto* column = qvAstCast<TSQLExpressionColumn>(AExpr);
    const TqvMetadataField* field =
        column && column->Column() ? column->Column()->MetadataField() : nullptr;
    // The first branch that fits decides, and the later ones are not tried. A column without a
    // bound field gets past this one and ends as unknown if no other branch fits.
    if (field) {
        SetType(AExpr, field->FieldType(), field->FieldTypeName());
        known = true;
    } else if (AExpr->IsLogical()) {
        // Tested before brackets and binary operators, so an expression that is both logical and
        // binary becomes BOOLEAN instead of taking the type of its left operand.
        SetType(AExpr, ftBoolean, QStringLiteral("BOOLEAN"));
        known = true;
    } else if (auto* brackets = qvAstCast<TSQLExpressionBrackets>(AExpr)) {
        known = copyFrom(brackets->LExpression());
    } else if (auto* binary = qvAstCast<TSQLExpressionOperatorBinary>(AExpr)) {
        // The left operand wins: ftInteger on the left and ftFloat on the right give ftInteger.
        // The right one is calculated only when the left is unknown, so its own type may still be
        // unset afterwards.
        known = copyFrom(binary->LExpression()) || copyFrom(binary->RExpression());
    } else if (auto* function = qvAstCast<TSQLExpressionFunction>(AExpr)) {
        known = !qvIsQualifiedNameEmpty(function->Name()) && CalcFunctionExpressionType(function);
    } else if (auto* aggregate = qvAstCast<TSQLExpressionAggregate>(AExpr)) {
        known =
            !qvIsQualifiedNameEmpty(aggregate->Name()) && CalcAggregateExpressionType(aggregate);
    } else if (auto* select = qvAstCast<TSQLExpressionSelect>(AExpr)) {
        // A sub-query used as a value takes its type from the first SELECT of its union; the other
        // members are not looked at.
        auto* query = qvAstCast<TSQLSubQueryExpressions>(select->SubQuery());
        TSQLSubQuerySelectExpression* first = query ? query->FirstUnionSubQuery() : nullptr;
        const TqvMetadataFieldsList* fields = first ? first->FieldsList() : nullptr;
        TSQLSelectItemExpression* item = FirstSelectItem(first);
        // A single output field settles the type when its type is known, or when it came from an
        // expression and is therefore finally unknown. An unknown field behind a plain column, or
        // a field count other than one, leads to the first select item below.
        if (fields && fields->Count() == 1 &&
            (fields->GetItems(0)->FieldType() != ftUnknown || IsTypedFromExpression(item))) {
            known = fields->GetItems(0)->FieldType() != ftUnknown;
            if (known)
                SetType(AExpr, fields->GetItems(0)->FieldType(),
                        fields->GetItems(0)->FieldTypeName());
        } else if (item) {
            known = copyFrom(item->Expression());
        }
    }
    // Clears whatever was there before, for example a type that had been set without a type name,
    // so a failed calculation leaves no half-filled result.
    if (!known)
        SetType(AExpr, ftUnknown, QString());
    // Called last, so the handler finds the final type already on AExpr. Null and already typed
    // expressions returned earlier and are not reported.
    if (fOnCalcExpressionType)
        fOnCalcExpressionType(this, AExpr, known);
    return known;
}

// A false answer leaves AExpr untouched here; CalcExpressionType then marks it unknown.
bool TqvBaseSyntaxProvider::CalcAggregateExpressionType(TSQLExpressionAggregate* AExpr) {
    const QString name = AExpr ? SimpleName(AExpr->Name()) : QString();
    if (name.isEmpty())
        return false;
    // COUNT and AVG come before the parameter test because their result type does not depend on
    // the argument, so they are typed even with an empty parameter list.
    if (name == QLatin1String("count")) {
        SetType(AExpr, ftInteger, QStringLiteral("Integer"));
        return true;
    }
    if (name == QLatin1String("avg")) {
        SetType(AExpr, ftFloat, QStringLiteral("Number"));
        return true;
    }
    TSQLExpressionsList* params = AExpr->Params();
    if (!params || params->Count() == 0)
        return false;
    if (name != QLatin1String("max") && name != QLatin1String("min") &&
        name != QLatin1String("sum"))
        return false;
    // MAX, MIN and SUM take over the type of their first argument: SUM over an ftInteger column is
    // ftInteger. If that type is unknown, so is the aggregate's.
    TSQLExpressionItem* argument = params->GetItems(0);
    if (!CalcExpressionType(argument))
        return false;
    SetType(AExpr, argument->DataType(), argument->DataTypeName());
    return true;
}

// The base dialect knows no functions; with this answer CalcExpressionType sets a function call to
// ftUnknown.
bool TqvBaseSyntaxProvider::CalcFunctionExpressionType(TSQLExpressionFunction*) {
    return false;
}

// ---- names ----

int TqvBaseSyntaxProvider::FindFieldInFieldsList(const TSQLObjectColumn* AField,
                                                 const TqvMetadataFieldsList* AFieldsList) const {
    // Full names are compared over the whole list before any alternative name. If field 0 has the
    // alternative name x and field 1 is named x, the column x gives 1. Both arguments must be
    // non-null.
    TqvBaseSQLContext* context = AField->SQLContext();
    for (int i = 0; i < AFieldsList->Count(); ++i)
        if (context->IsQualifiedNamesEqual(AFieldsList->GetItems(i)->Name(), AField))
            return i;
    // An alternative name is a single token, so a column with a qualifier cannot match one.
    if (AField->Count() != 1)
        return -1;
    for (int i = 0; i < AFieldsList->Count(); ++i) {
        const TqvMetadataField* field = AFieldsList->GetItems(i);
        if (!field->AltName().isEmpty() &&
            context->CompareTokens(field->AltNameId(), AField->GetItems(0)) == 0)
            return i;
    }
    return -1;
}

// Answers how many leading parts of Column name DBObject, or -1 when they do not. The column is
// tried as written, then behind the default database, then behind the database and each default
// schema.
int TqvBaseSyntaxProvider::IsColumnOfDBObject(const TSQLObjectColumn* Column,
                                              const TSQLDatabaseObject* DBObject) const {
    QV_ASSERT_MSG(Column != nullptr && DBObject != nullptr,
                  "qvAST: IsColumnOfDBObject needs a column and an object");
    // A one-part column has no part left over to name an object.
    if (Column->Count() < 2)
        return -1;
    TqvBaseSQLContext* context = Column->SQLContext();
    const TTokens object = qvNameTokens(DBObject);
    const TTokens column = qvNameTokens(Column);
    const int objectCount = int(object.size());
    // As written: object s.t and column s.t.a give 2.
    if (IsProperPrefix(context, object, column))
        return objectCount;
    // Without a container there is neither a default database nor a default schema, and only the
    // test above can succeed.
    const TqvMetadataContainer* container = context->MetadataContainer();
    const TTokens database = container ? qvNameTokens(container->DefaultDatabaseName()) : TTokens();
    const int databaseCount = int(database.size());
    // The default parts are not in the column's text, so they are subtracted: with database db,
    // object db.s.t and column s.t.a the match has three tokens and the answer is 3 - 1 = 2.
    if (IsProperPrefix(context, object, Joined(database, column)))
        return objectCount - databaseCount;
    const TSQLIdentifiersCollection* schemas =
        container ? container->DefaultSchemaNames() : nullptr;
    // Schemas are tried in collection order. With database db and schema s, object db.s.t and
    // column t.a compare as db.s.t against db.s.t.a, which gives 3 - 1 - 1 = 1.
    for (int i = 0; schemas && i < schemas->Count(); ++i) {
        const TTokens withSchema = Joined(Joined(database, {schemas->GetItems(i)}), column);
        if (IsProperPrefix(context, object, withSchema))
            return objectCount - databaseCount - 1;
    }
    return -1;
}
