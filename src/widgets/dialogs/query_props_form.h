#pragma once

#include "widgets/dialogs/properties_form.h"

class QRadioButton;
class TSQLSubQuerySelectExpression;
class TqvUnionSubQuery;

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
