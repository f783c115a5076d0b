#pragma once

// The SQL Server query properties dialog: the select mode, TOP with PERCENT and WITH
// TIES, SELECT ... INTO and GROUP BY ALL with WITH CUBE or WITH ROLLUP of one union
// part, read from and written to its syntax tree and the dialect's extenders. A TOP
// count or an INTO name that does not parse keeps the dialog open with an error.

#include "widgets/dialogs/properties_form.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class TMSSQLGroupByListExtender;
class TMSSQLSubQuerySelectExpressionExtender;
class TqvDialogCheckBox;
class TqvUnionSubQuery;
class TSQLSubQuerySelectExpression;

class TqvQueryPropsMSForm : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvQueryPropsMSForm(QWidget* AParent = nullptr);

protected:
    void LoadProps() override;
    void SaveProps() override;
    void CheckCanClose() override;

private:
    void MakeSelectTypePanel();
    void MakeTopPanel();
    void MakeIntoPanel();
    void MakeGroupByPanel();
    // Its texts come from the pack's localizer, not from a section of its own.
    void LocalizeCaptions(TqvObject* ASender = nullptr);
    // The edit and both check boxes of TOP follow cbTop.
    void cbTopClick();
    // The INTO edit follows cbInto.
    void cbIntoClick();
    void LoadTop();
    void SaveTop();
    void SaveInto();
    void FitHeight();

    TqvUnionSubQuery* usq = nullptr;
    TSQLSubQuerySelectExpression* q = nullptr;
    TMSSQLSubQuerySelectExpressionExtender* e = nullptr;
    TMSSQLGroupByListExtender* g = nullptr;

    QWidget* pSelectType = nullptr;
    QRadioButton* rbNone = nullptr;
    QRadioButton* rbDistinct = nullptr;
    QRadioButton* rbAll = nullptr;
    QWidget* pTop = nullptr;
    TqvDialogCheckBox* cbTop = nullptr;
    QLineEdit* eTop = nullptr;
    TqvDialogCheckBox* cbTopPercent = nullptr;
    TqvDialogCheckBox* cbTopWithTies = nullptr;
    QWidget* pInto = nullptr;
    TqvDialogCheckBox* cbInto = nullptr;
    QLineEdit* eInto = nullptr;
    QWidget* pGrpoupBy = nullptr;
    TqvDialogCheckBox* cbGroupByAll = nullptr;
    QComboBox* cbGroupByWith = nullptr;
};
