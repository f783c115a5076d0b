/*
 * Carries a custom editor's text back into a select-list row, and finds where one node stands in
 * an expression's SQL. The parameters object listens for its row's destruction and drops the
 * pointer then, so a late write raises instead of reaching a freed row. The position finder hooks
 * the node handlers of an SQL builder for a single writing and notes the text length around the
 * wanted node.
 */
#include "model/expression_builder_params.h"

#include "core/sql/ast/node.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/control_interface_cast.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "platform/runtime/exceptions.h"

// ---- the parameters of one cell ----

TqvExpressionBuilderParams::TqvExpressionBuilderParams(TqvSelectItem* AOwner, int AExpressionIndex,
                                                       int ALeft, int ATop, int AWidth, int AHeight,
                                                       const QString& AExpression,
                                                       const QStringList& ACompletionList)
    : fExpressionIndex(AExpressionIndex)
    , fOwner(AOwner)
    , fLeft(ALeft)
    , fTop(ATop)
    , fWidth(AWidth)
    , fHeight(AHeight)
    , fOldExpression(AExpression)
    , fCompletionList(ACompletionList) {
    // A null owner is accepted: the object is then invalid from the start and has nothing to
    // unsubscribe from.
    if (fOwner)
        fOwner->OnDestroyEvent().AddHandler(
            TNotifyEvent(this, &TqvExpressionBuilderParams::OwnerDestroyed));
}

TqvExpressionBuilderParams::~TqvExpressionBuilderParams() {
    Detach();
}

void TqvExpressionBuilderParams::OwnerDestroyed(TqvObject*) {
    Detach();
}

// Runs both when the row goes and when this object goes, in either order. The null test makes the
// second call do nothing, and the handler removed must name the same object and method as the one
// added.
void TqvExpressionBuilderParams::Detach() {
    if (!fOwner)
        return;
    fOwner->OnDestroyEvent().RemoveHandler(
        TNotifyEvent(this, &TqvExpressionBuilderParams::OwnerDestroyed));
    fOwner = nullptr;
}

void TqvExpressionBuilderParams::SetNewExpression(const QString& AValue) {
    if (!fOwner)
        throw EqvException(QStringLiteral("This TqvExpressionBuilderParams object is not valid."));
    // Exactly -1 means the expression cell; other values go on as the criteria column.
    if (fExpressionIndex == -1)
        fOwner->SetExpressionStringUI(AValue);
    else
        fOwner->SetConditionString(fExpressionIndex, AValue);
    // The user goes on in the grid.
    auto* grid =
        qvControlInterface<IqvSelectListEditing>(fOwner->SelectList()->SelectListControl());
    if (grid && grid->CanFocus()) {
        grid->SetFocus();
        if (!grid->IsEditorOpen())
            grid->ShowEditor();
    }
}

// The expression cell is answered without touching the row; a criteria cell needs the row to be
// alive.
TqvConditionsType TqvExpressionBuilderParams::GetConditionType() const {
    if (fExpressionIndex < 0)
        return ctNone;
    const TqvConditionsType type = fOwner->ConditionsType();
    return type == ctWhere || type == ctHaving ? type : ctNone;
}

QString TqvExpressionBuilderParams::GetExpression() const {
    return fOwner->ExpressionString();
}

TqvMetadataField* TqvExpressionBuilderParams::GetExpressionField() const {
    return fOwner->ExpressionField();
}

TqvMetadataObject* TqvExpressionBuilderParams::GetExpressionObject() const {
    TSQLFromSource* source = fOwner->ExpressionDatasourceAST();
    return source ? source->MetadataObject() : nullptr;
}

// ---- where a part stands ----

TqvExpressionPartDescriptionBuilder::TqvExpressionPartDescriptionBuilder(TastNode* AExpression,
                                                                         TastNode* APart)
    : fExpression(AExpression)
    , fPart(APart) {}

// Positions count from 1, hence the + 1. In "a + b" with b as the part, the length is 4 before b
// and 5 after it, giving PartStart 5 and PartEnd 6. If the node is written more than once, the
// last place wins.
void TqvExpressionPartDescriptionBuilder::BeginNode(TqvObject*, TastNode* ANode) {
    if (ANode == fPart)
        fResult.PartStart = fBuilder->GetLength() + 1;
}

void TqvExpressionPartDescriptionBuilder::EndNode(TqvObject*, TastNode* ANode) {
    if (ANode == fPart)
        fResult.PartEnd = fBuilder->GetLength() + 1;
}

TqvExpressionPartDescription
TqvExpressionPartDescriptionBuilder::GetResult(TSQLBuilderFast* ASQLBuilder) {
    fResult = TqvExpressionPartDescription();
    if (!fExpression || !fPart)
        return fResult;
    fBuilder = ASQLBuilder ? ASQLBuilder : fExpression->SQLContext()->SQLBuilderExpression();
    // The builder may be the context's own and outlive this object, so its handlers are saved here
    // and put back on both ways out. Otherwise it would go on calling into an object that may be
    // gone.
    const TqvOnBeginBuildSQLForNode oldBegin = fBuilder->OnBeginBuildSQLForNode();
    const TqvOnEndBuildSQLForNode oldEnd = fBuilder->OnEndBuildSQLForNode();
    fBuilder->SetOnBeginBuildSQLForNode(
        TqvOnBeginBuildSQLForNode(this, &TqvExpressionPartDescriptionBuilder::BeginNode));
    fBuilder->SetOnEndBuildSQLForNode(
        TqvOnEndBuildSQLForNode(this, &TqvExpressionPartDescriptionBuilder::EndNode));
    try {
        fResult.Expression = fExpression->SimpleSQL(fBuilder);
    } catch (...) {
        fBuilder->SetOnBeginBuildSQLForNode(oldBegin);
        fBuilder->SetOnEndBuildSQLForNode(oldEnd);
        fBuilder = nullptr;
        throw;
    }
    fBuilder->SetOnBeginBuildSQLForNode(oldBegin);
    fBuilder->SetOnEndBuildSQLForNode(oldEnd);
    fBuilder = nullptr;
    return fResult;
}
