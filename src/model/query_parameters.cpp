/*
 * Collects the parameter placeholders of a SQL tree and keeps them as a list that follows a query
 * provider. A pre-order walk carries the path of ancestors, from which a placeholder gets its
 * parent and group parent. The provider's update event only empties the list and marks it out of
 * date; the next read of the count or an item walks the provider's current statement again. Items
 * hold raw pointers into that statement.
 */
#include "model/query_parameters.h"

#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/query_builder_intf.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

namespace {

using TPath = std::vector<TastNode*>;

// The clauses and expressions that stand as the parent of a parameter inside them.
bool IsParameterParentClass(const TastNode* ANode) {
    return qvAstCast<TSQLExpressionLogicalCollection>(ANode) ||
           qvAstCast<TSQLExpressionNot>(ANode) || qvAstCast<TSQLSelectItem>(ANode) ||
           qvAstCast<TSQLSubQueryTopPart>(ANode) || qvAstCast<TSQLOrderByItem>(ANode) ||
           qvAstCast<TSQLResultOffsetClause>(ANode) || qvAstCast<TSQLFetchFirstClause>(ANode) ||
           qvAstCast<TSQLLimit>(ANode) || qvAstCast<TSQLOffset>(ANode);
}

QString TokenText(TastToken* AToken) {
    return AToken ? AToken->SimpleSQL(AToken->SQLContext()->SQLBuilderExpressionNonQuoted())
                  : QString();
}

// The parent and group parent of the parameter at the end of the path of ancestors.
void FindParent(TSQLExpressionParameter* AParam, const TPath& APath, TastNode*& AParent,
                TastNode*& AGroupParent) {
    // Walks from the nearest ancestor up to the root, and the first match wins. The variable below
    // trails one step behind: it is the child of the current ancestor that leads to the parameter.
    // When nothing matches, both outputs keep the values the caller set.
    TastNode* below = AParam;
    for (std::size_t i = APath.size(); i-- > 0;) {
        TastNode* ancestor = APath[i];
        if (qvAstCast<TSQLExpressionInSet>(ancestor)) {
            // Below the IN list: its value list, then the element holding the parameter.
            if (APath.size() - i - 1 >= 2) {
                // With the path select, IN, value list, element, i is 1 and 4 - 1 - 1 = 2 nodes
                // lie below the IN, so APath[3], the element, is both parent and group parent.
                AParent = AGroupParent = APath[i + 2];
            } else {
                // Fewer than two nodes lie between the IN and the parameter, as when it stands
                // directly in the value list; it then forms a group of its own.
                AParent = ancestor;
                AGroupParent = AParam;
            }
            return;
        }
        if (qvAstCast<TSQLExpressionLogicalCollection>(ancestor) ||
            qvAstCast<TSQLGroupByList>(ancestor)) {
            // In a logical collection or GROUP BY list the parameter belongs to the one member
            // that holds it, not to the whole list: for a = :p AND b = 1 that is the comparison a
            // = :p.
            AParent = AGroupParent = below;
            return;
        }
        if (IsParameterParentClass(ancestor)) {
            AParent = AGroupParent = ancestor;
            return;
        }
        below = ancestor;
    }
}

} // namespace

void TqvParametersList::CollectParameters(TastNode* ANode, std::vector<TastNode*>& APath,
                                          TqvParameters& AResult) {
    // The node is tested before it joins the path, so FindParent sees strict ancestors only. The
    // result size before the push is the zero-based order: the third parameter met gets 2.
    if (auto* param = qvAstCast<TSQLExpressionParameter>(ANode)) {
        auto parameter = std::make_unique<TqvParameter>(param, nullptr, int(AResult.size()));
        FindParent(param, APath, parameter->fParent, parameter->fGroupParent);
        AResult.push_back(std::move(parameter));
    }
    TastNodeBaseList children;
    ANode->GetMyChildren(children);
    APath.push_back(ANode);
    for (TastNodeBase* child : children)
        if (auto* node = dynamic_cast<TastNode*>(child))
            CollectParameters(node, APath, AResult);
    APath.pop_back();
}

// ---- one parameter ----

TqvParameter::TqvParameter(TSQLExpressionParameter* AParam) {
    QV_ASSERT(AParam != nullptr);
    fSymbol = TokenText(AParam->Symbol());
    fName = TokenText(AParam->Name());
    fDataType = AParam->DataType();
    fCompareOperator = AParam->CompareOperator();
    fComparedField = AParam->ComparedField();
    fComparedObject = AParam->ComparedObject();
    fMetadataObject = AParam->MetadataObject();
    fMetadataField = AParam->MetadataField();
    fGroup = AParam->Group();
    fAstNode = AParam;
}

// Leaves the group parent null; CollectParameters passes a null parent and fills in both from the
// path.
TqvParameter::TqvParameter(TSQLExpressionParameter* AParam, TastNode* AParent, int AOrder)
    : TqvParameter(AParam) {
    fParent = AParent;
    fOrder = AOrder;
}

QString TqvParameter::GetParentExpression(TSQLBuilder* ABuilder) const {
    if (!fParent)
        return QString();
    return fParent->SimpleSQL(ABuilder ? ABuilder : fParent->SQLContext()->SQLBuilderExpression());
}

TqvExpressionPartDescription
TqvParameter::GetParentExpressionDescription(TSQLBuilderFast* ABuilder) const {
    if (!fParent)
        return TqvExpressionPartDescription();
    TqvExpressionPartDescriptionBuilder builder(fParent, fAstNode);
    return builder.GetResult(ABuilder);
}

// ---- the component as provider ----

class TqvParametersList::TComponentProvider : public IqvQueryProvider {
public:
    explicit TComponentProvider(IqvQueryBuilder* AQueryBuilder)
        : fQueryBuilder(AQueryBuilder) {}
    virtual ~TComponentProvider() = default;
    TqvNotificationEvent& GetOnSQLUpdatedEvent() override {
        return fQueryBuilder->OnSqlUpdatedEvent();
    }
    TSQLSubSelectStatement* GetResultAst() override { return fQueryBuilder->GetResultQueryAST(); }

private:
    IqvQueryBuilder* fQueryBuilder;
};

// ---- the list ----

TqvParametersList::TqvParametersList() = default;

TqvParametersList::TqvParametersList(IqvQueryProvider* AQueryProvider) {
    SetQueryProvider(AQueryProvider);
}

TqvParametersList::TqvParametersList(IqvQueryBuilder* AQueryBuilder) {
    if (AQueryBuilder)
        fComponentProvider = std::make_unique<TComponentProvider>(AQueryBuilder);
    // With a null component the adapter stays null, this call returns at once, and the list
    // remains valid and empty.
    SetQueryProvider(fComponentProvider.get());
    fQueryBuilder = AQueryBuilder;
}

TqvParametersList::~TqvParametersList() {
    // The component adapter is a member and is destroyed only after this body, so its event can
    // still be reached here.
    if (fQueryProvider)
        fQueryProvider->GetOnSQLUpdatedEvent().RemoveHandler(
            TNotifyEvent(this, &TqvParametersList::QuerySQLUpdated));
}

void TqvParametersList::SetQueryProvider(IqvQueryProvider* AValue) {
    // Setting the same provider again must not register the handler twice.
    if (AValue == fQueryProvider)
        return;
    const TNotifyEvent handler(this, &TqvParametersList::QuerySQLUpdated);
    if (fQueryProvider)
        fQueryProvider->GetOnSQLUpdatedEvent().RemoveHandler(handler);
    fQueryProvider = AValue;
    if (!fQueryProvider)
        return;
    fQueryProvider->GetOnSQLUpdatedEvent().AddHandler(handler);
    SetParametersInvalid();
}

void TqvParametersList::QuerySQLUpdated(TqvObject*) {
    SetParametersInvalid();
}

void TqvParametersList::ClearItems() {
    fItems.clear();
}

void TqvParametersList::SetParametersInvalid() {
    // The flag goes down before the event fires, so a handler that reads the count gets a rebuild
    // from the provider.
    fParametersValid = false;
    ClearItems();
    fOnParametersUpdated.Fire(this);
}

void TqvParametersList::ReloadParameters() {
    QV_ASSERT_MSG(fQueryProvider != nullptr, "The parameters list has no query");
    ReloadParametersListFromAST(fQueryProvider->GetResultAst());
}

void TqvParametersList::ReloadParametersListFromAST(TastNode* AST) {
    ClearItems();
    fItems = AST ? GetParametersFromAST(AST) : TqvParameters();
    // Set before the event, so that handlers can read the new items without starting another
    // rebuild. A null tree also counts as valid and gives an empty list.
    fParametersValid = true;
    fOnParametersUpdated.Fire(this);
}

void TqvParametersList::RequireValid() {
    if (!fParametersValid)
        ReloadParameters();
}

int TqvParametersList::Count() {
    RequireValid();
    return int(fItems.size());
}

TqvParameter* TqvParametersList::GetItem(int AIndex) {
    // May rebuild the list first, so the index is checked against the current statement, and an
    // index that was good before a change can throw.
    RequireValid();
    if (AIndex < 0 || AIndex >= int(fItems.size()))
        throw EqvListError(qvFormat(QStringLiteral("List index out of bounds (%d)"), {AIndex}));
    return fItems[std::size_t(AIndex)].get();
}

int TqvParametersList::IndexOf(const TqvParameter* AParameter) {
    // Compares addresses, not names, so the pointer must come from the current items; two
    // occurrences of the same parameter have different indexes.
    for (int i = 0; i < Count(); ++i)
        if (GetItem(i) == AParameter)
            return i;
    return -1;
}

TqvParameters TqvParametersList::GetParametersFromAST(TastNode* ARoot) {
    TqvParameters result;
    TPath path;
    if (ARoot)
        CollectParameters(ARoot, path, result);
    return result;
}
