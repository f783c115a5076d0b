#pragma once

#include "widgets/dialogs/properties_form.h"
#include "widgets/dialogs/query_props_messages.h"

class QRadioButton;
class TSQLSubQuerySelectExpression;
class TqvUnionSubQuery;

// Checks the button of the query block's select mode: none, DISTINCT or ALL (no block:
// none).
void qvLoadSelectMode(const TSQLSubQuerySelectExpression* ABlock, QRadioButton* ANone,
                      QRadioButton* ADistinct, QRadioButton* AAll);
// Puts a new mode of the checked button in place of the block's old one, which is freed
// with its extender.
void qvSaveSelectMode(TSQLSubQuerySelectExpression& ABlock, const QRadioButton* ADistinct,
                      const QRadioButton* AAll);

// Edits the SELECT quantifier of one union part: none, DISTINCT or ALL.
class TqvQueryPropsForm : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvQueryPropsForm(QWidget* AParent = nullptr);

protected:
    void LoadProps() override;
    void SaveProps() override;

private:
    // Its texts come from the pack's localizer, not from a section of its own.
    void LocalizeCaptions(TqvObject* ASender = nullptr);

    TqvUnionSubQuery* usq = nullptr;
    TSQLSubQuerySelectExpression* q = nullptr;
    QRadioButton* rbNone = nullptr;
    QRadioButton* rbDistinct = nullptr;
    QRadioButton* rbAll = nullptr;
};
