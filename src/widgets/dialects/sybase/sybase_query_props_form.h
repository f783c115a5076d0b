#pragma once

// The query-properties dialog of the Sybase dialect: the select mode (default, DISTINCT or
// ALL) and the row limit (none, FIRST, or TOP n with an optional START AT m) of one SELECT.
// A TOP text that does not parse or a START AT that is no integer keeps the dialog open with
// an "Error" box; the query changes only on OK.

#include "widgets/dialogs/properties_form.h"

class QLineEdit;
class QRadioButton;
class TqvDialogCheckBox;
class TqvUnionSubQuery;
class TSQLSubQuerySelectExpression;
class TSybaseSubQuerySelectExpressionExtender;

class TqvQueryPropsSbForm : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvQueryPropsSbForm(QWidget* AParent = nullptr);

protected:
    void LoadProps() override;
    void CheckCanClose() override;
    void SaveProps() override;

private:
    QWidget* NewFetchPanel();
    void LocalizeCaptions(TqvObject* ASender = nullptr);
    // The TOP edit and the START AT box are enabled exactly while TOP is chosen, the START
    // AT edit while the box is checked too.
    void rbTopClick();
    void LoadRowLimit();
    void SaveRowLimit();
    void SaveTop();

    TqvUnionSubQuery* usq = nullptr;
    TSQLSubQuerySelectExpression* q = nullptr;
    TSybaseSubQuerySelectExpressionExtender* e = nullptr;

    QWidget* pSelectType = nullptr;
    QWidget* pTop = nullptr;
    QRadioButton* rbNone = nullptr;
    QRadioButton* rbDistinct = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbAllRecords = nullptr;
    QRadioButton* rbFirst = nullptr;
    QRadioButton* rbTop = nullptr;
    QLineEdit* eTop = nullptr;
    TqvDialogCheckBox* cbStartingAt = nullptr;
    QLineEdit* eStartingAt = nullptr;
};
