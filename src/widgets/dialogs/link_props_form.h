#pragma once

#include "widgets/dialogs/properties_form.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TSQLExpressionItem;
class TqvDatasource;
class TqvLink;

// Edits a join between two datasources: its condition and which sides keep all their
// rows (LEFT, RIGHT or FULL outer join).
class TqvLinkPropsForm : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvLinkPropsForm(QWidget* AParent = nullptr);

protected:
    void LoadProps() override;
    void SaveProps() override;
    void CheckCanClose() override;

private:
    QWidget* CreateSidePanel(const QString& APanelName, const QString& ALabelName,
                             const QString& ALabelCaption, QLineEdit*& AEdit,
                             const QString& AEditName, QCheckBox*& ACheck,
                             const QString& ACheckName, const QString& ACheckCaption);
    void ShowLinkSides();
    bool CanBeOuter() const;
    // Checking one side clears the other where no FULL join can be written.
    void AllFromSideClicked(QCheckBox* AClicked, QCheckBox* AOther);

    TqvLink* l = nullptr;
    TqvDatasource* left = nullptr;
    TqvDatasource* right = nullptr;
    TSQLExpressionItem* expr = nullptr;
    QWidget* pLeftObj = nullptr;
    QWidget* pRightObj = nullptr;
    QWidget* pExpression = nullptr;
    QLineEdit* eLeftObj = nullptr;
    QLineEdit* eRightObj = nullptr;
    QCheckBox* cbAllFromLeft = nullptr;
    QCheckBox* cbAllFromRight = nullptr;
    QPlainTextEdit* eExpression = nullptr;
};
