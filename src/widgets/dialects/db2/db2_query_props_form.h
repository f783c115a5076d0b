#pragma once

// The query-properties dialog of the DB2 dialect: the select mode (default, DISTINCT or
// ALL) and the FETCH FIRST row count of one SELECT. A count that is not an integer, or is
// negative, keeps the dialog open with an "Error" box; the query changes only on OK.

#include "widgets/dialogs/properties_form.h"

class QLineEdit;
class QRadioButton;
class TqvDialogCheckBox;
class TqvUnionSubQuery;
class TSQLSubQuerySelectExpression;

class TqvQueryPropsDb2Form : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvQueryPropsDb2Form(QWidget* AParent = nullptr);

protected:
    void LoadProps() override;
    void CheckCanClose() override;
    void SaveProps() override;

private:
    QWidget* NewFetchFirstPanel();
    void LocalizeCaptions(TqvObject* ASender = nullptr);
    // The count's edit is enabled exactly while the box is checked.
    void cbFirstClick();
    void SaveFetchFirst();

    TqvUnionSubQuery* usq = nullptr;
    TSQLSubQuerySelectExpression* q = nullptr;

    QRadioButton* rbNone = nullptr;
    QRadioButton* rbDistinct = nullptr;
    QRadioButton* rbAll = nullptr;
    TqvDialogCheckBox* cbFirst = nullptr;
    QLineEdit* eFirst = nullptr;
};
