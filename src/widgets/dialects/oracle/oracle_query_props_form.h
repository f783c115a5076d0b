#pragma once

// The query-properties dialog of the Oracle dialect: the set quantifier (default,
// DISTINCT, ALL or UNIQUE) of one union part, written straight into the part's own
// select expression. Oracle keeps its row limits out of this dialog.

#include "widgets/dialogs/properties_form.h"

class QRadioButton;
class TqvUnionSubQuery;
class TSQLSubQuerySelectExpression;

class TqvQueryPropsOracleForm : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvQueryPropsOracleForm(QWidget* AParent = nullptr);

protected:
    // Checks the button of the part's quantifier; one the dialog does not offer reads as
    // Default. The dialog then shows the quantifier group and the buttons only.
    void LoadProps() override;
    // Replaces the part's quantifier with the one checked (none for Default).
    void SaveProps() override;

private:
    void BuildSelectTypePanel();
    void LocalizerLocalize(TqvObject* ASender = nullptr);

    TqvUnionSubQuery* usq = nullptr;
    TSQLSubQuerySelectExpression* q = nullptr;

    QWidget* pSelectType = nullptr;
    QRadioButton* rbNone = nullptr;
    QRadioButton* rbDistinct = nullptr;
    QRadioButton* rbAll = nullptr;
    QRadioButton* rbUnique = nullptr;
};
