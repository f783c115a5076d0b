#pragma once

#include "core/foundation/events.h"
#include "model/expression_builder_params.h"
#include "platform/data/field_type.h"
#include "platform/runtime/object.h"

#include <QString>

#include <memory>
#include <vector>

class IqvQueryBuilder;
class TastNode;
class TqvMetadataField;
class TqvMetadataObject;
class TSQLBuilder;
class TSQLBuilderFast;
class TSQLExpressionParameter;
class TSQLSubSelectStatement;

// Where a parameters list reads its query: the provider announces every change of
// its result statement and hands the statement out (prepared, fixed up and owned by
// the provider).
class IqvQueryProvider {
public:
    virtual TqvNotificationEvent& GetOnSQLUpdatedEvent() = 0;
    virtual TSQLSubSelectStatement* GetResultAst() = 0;

protected:
    ~IqvQueryProvider() = default;
};

// One occurrence of a parameter placeholder in a statement, with what the preparation
// of the tree recorded about it. AstNode, Parent and GroupParent point into the
// statement and are valid until it changes.
class TqvParameter : public TqvObject {
public:
    // AParam must not be null.
    explicit TqvParameter(TSQLExpressionParameter* AParam);
    TqvParameter(TSQLExpressionParameter* AParam, TastNode* AParent, int AOrder);

    const QString& Symbol() const { return fSymbol; }
    const QString& Name() const { return fName; }
    QString FullName() const { return fSymbol + fName; }
    TFieldType DataType() const { return fDataType; }
    void SetDataType(TFieldType AValue) { fDataType = AValue; }
    const QString& CompareOperator() const { return fCompareOperator; }
    const QString& ComparedField() const { return fComparedField; }
    const QString& ComparedObject() const { return fComparedObject; }
    TqvMetadataObject* MetadataObject() const { return fMetadataObject; }
    const TqvMetadataField* MetadataField() const { return fMetadataField; }
    int Group() const { return fGroup; }
    int Order() const { return fOrder; }
    // The expression part the parameter belongs to: the condition, select item or
    // clause around it, the IN expression of a list element; null when none.
    TastNode* Parent() const { return fParent; }
    // The part that groups it (an IN list element, or the parameter itself).
    TastNode* GroupParent() const { return fGroupParent; }
    TSQLExpressionParameter* AstNode() const { return fAstNode; }

    // The parent as SQL, with ABuilder or else the parent's expression builder; empty
    // without parent.
    QString GetParentExpression(TSQLBuilder* ABuilder = nullptr) const;
    // The parent's text with the parameter's place in it; empty without parent.
    TqvExpressionPartDescription GetParentExpressionDescription(TSQLBuilderFast* ABuilder) const;

private:
    friend class TqvParametersList;

    QString fSymbol;
    QString fName;
    TFieldType fDataType = ftUnknown;
    QString fCompareOperator;
    QString fComparedField;
    QString fComparedObject;
    TqvMetadataObject* fMetadataObject = nullptr;
    const TqvMetadataField* fMetadataField = nullptr;
    int fGroup = 0;
    int fOrder = 0;
    TastNode* fParent = nullptr;
    TastNode* fGroupParent = nullptr;
    TSQLExpressionParameter* fAstNode = nullptr;
};

using TqvParameters = std::vector<std::unique_ptr<TqvParameter>>;

// The parameters of a provider's query, one item per occurrence in statement order.
// Every change the provider announces empties the list; the next read of Count or an
// item rebuilds it from the provider's current statement.
class TqvParametersList : public TqvObject {
public:
    TqvParametersList();
    explicit TqvParametersList(IqvQueryProvider* AQueryProvider);
    // The component as provider: its result statement and its SQL-updated notice.
    explicit TqvParametersList(IqvQueryBuilder* AQueryBuilder);
    // Stops listening to the provider, which must still exist.
    ~TqvParametersList() override;
    TqvParametersList(const TqvParametersList&) = delete;
    TqvParametersList& operator=(const TqvParametersList&) = delete;

    int Count();
    TqvParameter* GetItem(int AIndex);
    int IndexOf(const TqvParameter* AParameter);

    IqvQueryBuilder* QueryBuilder() const { return fQueryBuilder; }
    IqvQueryProvider* QueryProvider() const { return fQueryProvider; }
    // Listens to the new provider and empties the list.
    void SetQueryProvider(IqvQueryProvider* AValue);
    // Fired with the list after every emptying and every rebuild.
    TqvNotificationEvent& OnParametersUpdated() { return fOnParametersUpdated; }
    bool ParametersValid() const { return fParametersValid; }

    void SetParametersInvalid();
    void SetParametersValid() { fParametersValid = true; }
    void ReloadParameters();
    void ReloadParametersListFromAST(TastNode* AST);

    // The parameters of any tree in pre-order; the caller owns them.
    static TqvParameters GetParametersFromAST(TastNode* ARoot);

protected:
    virtual void ClearItems();

private:
    class TComponentProvider;

    static void CollectParameters(TastNode* ANode, std::vector<TastNode*>& APath,
                                  TqvParameters& AResult);
    void QuerySQLUpdated(TqvObject* Sender);
    void RequireValid();

    IqvQueryProvider* fQueryProvider = nullptr;
    TqvNotificationEvent fOnParametersUpdated;
    TqvParameters fItems;
    IqvQueryBuilder* fQueryBuilder = nullptr;
    bool fParametersValid = true;
    std::unique_ptr<TComponentProvider> fComponentProvider;
};
