#pragma once

// The query-properties dialog of the Firebird dialect: the select mode (default, DISTINCT or
// ALL) and the FIRST and SKIP of one union part, each part its own. A FIRST or SKIP text that
// does not parse keeps the dialog open with an "Error" box; the query changes only on OK. A
// SKIP without FIRST, which the server reads, opens with FIRST checked and its edit empty, and
// an empty FIRST beside a checked SKIP writes SKIP alone.

#include "widgets/dialogs/properties_form.h"

class QLineEdit;
class QRadioButton;
class TqvDialogCheckBox;
class TqvUnionSubQuery;
class TSQLSubQuerySelectExpression;
class TFirebirdSQLSubQuerySelectExpressionExtender;

class TqvQueryPropsFbForm : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvQueryPropsFbForm(QWidget* AParent = nullptr);

protected:
    void LoadProps() override;
    void CheckCanClose() override;
    void SaveProps() override;

private:
    QWidget* NewSelectTypePanel();
    QWidget* NewFirstSkipPanel();
    void LocalizeCaptions(TqvObject* ASender = nullptr);
    // The FIRST edit and the SKIP box follow FIRST, the SKIP edit both boxes.
    void cbFirstClick();
    void LoadFirstSkip();
    void SaveFirstSkip();
    // The FIRST text stands for no count: empty beside a checked SKIP.
    bool SkipAlone() const;

    TqvUnionSubQuery* usq = nullptr;
    TSQLSubQuerySelectExpression* q = nullptr;
    TFirebirdSQLSubQuerySelectExpressionExtender* e = nullptr;

    QWidget* pSelectType = nullptr;
    QWidget* pTop = nullptr;
    QRadioButton* rbNone = nullptr;
    QRadioButton* rbDistinct = nullptr;
    QRadioButton* rbAll = nullptr;
    TqvDialogCheckBox* cbFirst = nullptr;
    QLineEdit* eFirst = nullptr;
    TqvDialogCheckBox* cbSkip = nullptr;
    QLineEdit* eSkip = nullptr;
};
