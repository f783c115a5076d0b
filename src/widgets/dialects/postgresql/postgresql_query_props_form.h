#pragma once

// The PostgreSQL query properties of one SELECT: its select mode (default, DISTINCT,
// ALL), LIMIT and OFFSET of the query it belongs to, and SELECT ... INTO [TEMPORARY]
// TABLE, which is hidden while the provider refuses INTO. A LIMIT, OFFSET or table
// name that does not parse keeps the dialog open with an "Error" box; the query changes
// only on OK.

#include "widgets/dialogs/properties_form.h"

#include <memory>

class QLineEdit;
class QRadioButton;
class QWidget;
class TPgSQLSubQuerySelectExpressionExtender;
class TPgSQLSubSelectStatementExtender;
class TSQLExpressionItem;
class TSQLSubQuerySelectExpression;
class TqvDialogCheckBox;
class TqvDialogLabel;
class TqvUnionSubQuery;

class TqvQueryPropsPgForm : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvQueryPropsPgForm(QWidget* AParent = nullptr);

protected:
    void LoadProps() override;
    void CheckCanClose() override;
    void SaveProps() override;

private:
    void BuildSelectTypePanel();
    void BuildLimitsPanel();
    void BuildIntoPanel();
    void LocalizeCaptions(TqvObject* ASender = nullptr);
    // Each edit is enabled exactly while its check box is checked.
    void cbLimitClick();
    void cbOffsetClick();
    void checkIntoClauseClick();
    void LoadIntoClause();
    // The text of AEdit parsed as an expression; raises the parser's error when it does
    // not parse (the context's expression parse raises nothing itself).
    std::unique_ptr<TSQLExpressionItem> ParsedLimit(const QLineEdit* AEdit) const;

    TqvUnionSubQuery* usq = nullptr;
    TSQLSubQuerySelectExpression* _usq = nullptr;
    TPgSQLSubQuerySelectExpressionExtender* usqe = nullptr;
    TPgSQLSubSelectStatementExtender* e = nullptr;

    QWidget* pSelectType = nullptr;
    QWidget* pTop = nullptr;
    QWidget* pInto = nullptr;
    QRadioButton* rbNone = nullptr;
    QRadioButton* rbDistinct = nullptr;
    QRadioButton* rbAll = nullptr;
    TqvDialogCheckBox* cbLimit = nullptr;
    QLineEdit* eLimit = nullptr;
    TqvDialogCheckBox* cbOffset = nullptr;
    QLineEdit* eOffset = nullptr;
    TqvDialogCheckBox* checkIntoClause = nullptr;
    TqvDialogCheckBox* checkTemporary = nullptr;
    TqvDialogLabel* lblTable = nullptr;
    QLineEdit* editTableName = nullptr;
};
