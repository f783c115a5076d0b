#pragma once

#include "model/select_types.h"
#include "platform/runtime/object.h"

#include <QString>
#include <QStringList>

#include <memory>

class TastNode;
class TSQLBuilderFast;
class TqvMetadataField;
class TqvMetadataObject;
class TqvSelectItem;

// One cell of the select-list grid handed to a custom expression editor: the row, the
// cell, the in-place editor's rectangle, the text and the completion words. It is
// shared (std::shared_ptr) and outlives the grid's call; it notices when its row goes.
// Exceptions raised by an operation reach the caller as they are.
class IqvExpressionBuilderParams {
public:
    virtual ~IqvExpressionBuilderParams() = default;

    virtual int GetLeft() const = 0;
    virtual int GetTop() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual QString GetOldExpression() const = 0;
    // Applies the text to the cell as the user's edit; raises once the row is gone.
    virtual void SetNewExpression(const QString& AValue) = 0;
    virtual bool GetIsValid() const = 0;
    virtual TqvSelectItem* GetOwner() const = 0;
    virtual const QStringList& GetCompletionList() const = 0;
    // ctNone for the expression cell; the row's ctWhere or ctHaving for a criteria cell.
    virtual TqvConditionsType GetConditionType() const = 0;
    // These read the row: ask GetIsValid first.
    virtual QString GetExpression() const = 0;
    virtual TqvMetadataField* GetExpressionField() const = 0;
    virtual TqvMetadataObject* GetExpressionObject() const = 0;
    // -1 for the expression cell, else the criteria column.
    virtual int GetExpressionIndex() const = 0;
};

// What the grid focuses after a new expression was applied.
class IqvSelectListEditing {
public:
    virtual bool CanFocus() = 0;
    virtual void SetFocus() = 0;
    virtual bool IsEditorOpen() = 0;
    virtual void ShowEditor() = 0;

protected:
    ~IqvSelectListEditing() = default;
};

class TqvExpressionBuilderParams : public TqvObject, public IqvExpressionBuilderParams {
public:
    TqvExpressionBuilderParams(TqvSelectItem* AOwner, int AExpressionIndex, int ALeft, int ATop,
                               int AWidth, int AHeight, const QString& AExpression,
                               const QStringList& ACompletionList);
    ~TqvExpressionBuilderParams() override;
    TqvExpressionBuilderParams(const TqvExpressionBuilderParams&) = delete;
    TqvExpressionBuilderParams& operator=(const TqvExpressionBuilderParams&) = delete;

    TqvSelectItem* Owner() const { return fOwner; }

    int GetLeft() const override { return fLeft; }
    int GetTop() const override { return fTop; }
    int GetWidth() const override { return fWidth; }
    int GetHeight() const override { return fHeight; }
    QString GetOldExpression() const override { return fOldExpression; }
    void SetNewExpression(const QString& AValue) override;
    bool GetIsValid() const override { return fOwner != nullptr; }
    TqvSelectItem* GetOwner() const override { return fOwner; }
    const QStringList& GetCompletionList() const override { return fCompletionList; }
    TqvConditionsType GetConditionType() const override;
    QString GetExpression() const override;
    TqvMetadataField* GetExpressionField() const override;
    TqvMetadataObject* GetExpressionObject() const override;
    int GetExpressionIndex() const override { return fExpressionIndex; }

private:
    void OwnerDestroyed(TqvObject* Sender);
    void Detach();

    int fExpressionIndex;
    TqvSelectItem* fOwner;
    int fLeft;
    int fTop;
    int fWidth;
    int fHeight;
    QString fOldExpression;
    QStringList fCompletionList;
};

// Where a part of an expression stands in the expression's SQL text: the characters
// from PartStart up to PartEnd - 1, counted from 1; both 0 when the part was not met.
struct TqvExpressionPartDescription {
    QString Expression;
    int PartStart = 0;
    int PartEnd = 0;
};

// Writes an expression and marks where one of its nodes was written.
class TqvExpressionPartDescriptionBuilder : public TqvObject {
public:
    TqvExpressionPartDescriptionBuilder(TastNode* AExpression, TastNode* APart);

    // With ASQLBuilder, else the expression context's expression builder; the
    // builder's node handlers are the same afterwards. Empty when a node is null.
    TqvExpressionPartDescription GetResult(TSQLBuilderFast* ASQLBuilder);

private:
    void BeginNode(TqvObject* ASender, TastNode* ANode);
    void EndNode(TqvObject* ASender, TastNode* ANode);

    TastNode* fExpression;
    TastNode* fPart;
    TqvExpressionPartDescription fResult;
    TSQLBuilderFast* fBuilder = nullptr;
};
