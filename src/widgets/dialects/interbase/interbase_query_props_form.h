#pragma once

// The query-properties dialog of the InterBase dialect: the select mode (default, DISTINCT
// or ALL) of one union part, and the ROWS clause of the outermost statement, which every
// part of its union shares: ROWS m [TO n] or ROWS m PERCENT [BY n], either WITH TIES. A
// limit that is neither a whole number nor an expression, or a negative number, keeps the
// dialog open with an "Error" box; the query changes only on OK. A sub-query's statement
// has no ROWS: there the group stays unchecked and disabled, and saving leaves it alone.

#include "widgets/dialogs/properties_form.h"

#include <memory>

class QGridLayout;
class QLineEdit;
class QRadioButton;
class TIBSQLSelectStatementExtender;
class TqvDialogCheckBox;
class TqvDialogRadioButton;
class TqvSubQuery;
class TqvUnionSubQuery;
class TSQLExpressionItem;
class TSQLSubQueryRowsClause;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;

class TqvQueryPropsIbForm : public TqvQBPropertiesForm {
    Q_OBJECT

public:
    explicit TqvQueryPropsIbForm(QWidget* AParent = nullptr);

protected:
    void LoadProps() override;
    void CheckCanClose() override;
    void SaveProps() override;

private:
    QWidget* NewRowsPanel();
    void AddRowsRange(QGridLayout* AGrid, int ARow, TqvDialogRadioButton* AChoice,
                      QLineEdit* AFirst, TqvDialogCheckBox* ASecondBox, QLineEdit* ASecond);
    void SetRowsTabOrder();
    void LocalizerLocalize(TqvObject* ASender = nullptr);
    // Every ROWS control follows the boxes and the choice between ROWS and PERCENT.
    void checkRowsClick();

    void LoadRows();
    void LoadRowsRange(const TSQLSubQueryRowsClause& ARows, TqvDialogRadioButton* AChoice,
                       QLineEdit* AFirst, const QString& AFirstWithout,
                       TqvDialogCheckBox* ASecondBox, QLineEdit* ASecond);
    // The edits of the values the clause takes: the first, and the second or null.
    QLineEdit* FirstValueEdit() const;
    QLineEdit* SecondValueEdit() const;
    void SaveRows();
    std::unique_ptr<TSQLExpressionItem> ParsedValue(const QLineEdit* AEdit) const;

    TqvUnionSubQuery* usq = nullptr;
    TSQLSubQuerySelectExpression* usqAst = nullptr;
    TqvSubQuery* sq = nullptr;
    TSQLSubSelectStatement* sqAst = nullptr;
    // Null for a sub-query's statement, which has no ROWS.
    TIBSQLSelectStatementExtender* sqEx = nullptr;

    QWidget* pSelectType = nullptr;
    QWidget* pTop = nullptr;
    QWidget* GroupBox1 = nullptr;
    QRadioButton* rbNone = nullptr;
    QRadioButton* rbDistinct = nullptr;
    QRadioButton* rbAll = nullptr;
    TqvDialogCheckBox* checkRows = nullptr;
    TqvDialogRadioButton* radioRows = nullptr;
    QLineEdit* editRows = nullptr;
    TqvDialogCheckBox* checkTo = nullptr;
    QLineEdit* editTo = nullptr;
    TqvDialogRadioButton* radioPercent = nullptr;
    QLineEdit* editPercent = nullptr;
    TqvDialogCheckBox* checkBy = nullptr;
    QLineEdit* editBy = nullptr;
    TqvDialogCheckBox* checkWithTies = nullptr;
};
