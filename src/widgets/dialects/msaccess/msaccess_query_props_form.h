#pragma once

// The MS Access query properties dialog: the set quantifier (none, DISTINCT, DISTINCTROW or ALL),
// TOP with PERCENT and SELECT ... INTO of one union part, read from and written to its syntax
// tree and the dialect's extender. A TOP count or an INTO name that does not parse keeps the
// dialog open with an error.

#include "widgets/dialogs/properties_form.h"

class QLineEdit;
class QRadioButton;
class TAccessSubQuerySelectExpressionExtender;
class TqvDialogCheckBox;
class TqvUnionSubQuery;
class TSQLSubQuerySelectExpression;

class TqvQueryPropsAccessForm : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvQueryPropsAccessForm(QWidget* AParent = nullptr);

protected:
    void LoadProps() override;
    void SaveProps() override;
    void CheckCanClose() override;

private:
    void MakeSelectTypePanel();
    void MakeTopPanel();
    void MakeIntoPanel();
    // Its texts come from the pack's localizer, not from a section of its own.
    void LocalizeCaptions(TqvObject* ASender = nullptr);
    // The edit and PERCENT follow cbTop.
    void cbTopClick();
    // The INTO edit follows cbInto.
    void cbIntoClick();
    void LoadSelectMode();
    void LoadTop();
    void LoadInto();
    void SaveSelectMode();
    void SaveTop();
    void SaveInto();
    void FitHeight();

    TqvUnionSubQuery* usq = nullptr;
    TSQLSubQuerySelectExpression* q = nullptr;
    TAccessSubQuerySelectExpressionExtender* e = nullptr;

    QWidget* pSelectType = nullptr;
    QRadioButton* rbNone = nullptr;
    QRadioButton* rbDistinct = nullptr;
    QRadioButton* rbDistinctRow = nullptr;
    QRadioButton* rbAll = nullptr;
    QWidget* pTop = nullptr;
    TqvDialogCheckBox* cbTop = nullptr;
    QLineEdit* eTop = nullptr;
    TqvDialogCheckBox* cbTopPercent = nullptr;
    QWidget* pInto = nullptr;
    TqvDialogCheckBox* cbInto = nullptr;
    QLineEdit* eInto = nullptr;
};
