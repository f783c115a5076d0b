#pragma once

// The query-properties dialog of the SQLite dialect: the select mode (default, DISTINCT
// or ALL) of one union part, and the LIMIT and OFFSET of the sub-query that holds it,
// which every part of a union shares.

#include "widgets/dialogs/properties_form.h"

class QLineEdit;
class QRadioButton;
class TqvDialogCheckBox;
class TqvSubQuery;
class TqvUnionSubQuery;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TSQLtSubSelectStatementExtender;

class TqvQueryPropsSQLiteForm : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvQueryPropsSQLiteForm(QWidget* AParent = nullptr);

protected:
    void LoadProps() override;
    // Refuses a LIMIT or OFFSET text that does not parse: SQLite could not read back
    // the clause that would be written in its place.
    void CheckCanClose() override;
    void SaveProps() override;

private:
    QWidget* NewSelectTypePanel();
    QWidget* NewLimitPanel();
    // The edits and OFFSET follow the check boxes.
    void cbLimitClick();
    void cbOffsetClick();
    void LocalizerLocalize(TqvObject* ASender = nullptr);
    // The texts of the limit as the SQL context writes them.
    void LoadLimit();
    void SaveLimit();

    TqvUnionSubQuery* usq = nullptr;
    TSQLSubQuerySelectExpression* _usq = nullptr;
    TqvSubQuery* sq = nullptr;
    TSQLSubSelectStatement* _sq = nullptr;
    TSQLtSubSelectStatementExtender* e = nullptr;

    QRadioButton* rbNone = nullptr;
    QRadioButton* rbDistinct = nullptr;
    QRadioButton* rbAll = nullptr;
    TqvDialogCheckBox* cbLimit = nullptr;
    QLineEdit* eLimit = nullptr;
    TqvDialogCheckBox* cbOffset = nullptr;
    QLineEdit* eOffset = nullptr;
};
