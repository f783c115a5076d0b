#pragma once

#include "widgets/dialogs/properties_form.h"
#include "widgets/dialogs/query_props_messages.h"

class QAbstractButton;
class QLineEdit;
class QRadioButton;
class TSQLSubQuerySelectExpression;
class TqvUnionSubQuery;

// A radio button named AName, added to the layout of AGroup.
QRadioButton* qvAddRadioButton(QWidget* AGroup, const QString& AName, const QString& ACaption);
// A panel of a dialect's query-properties form: of the given height, its contents laid out
// top to bottom inside the border every such form keeps.
QWidget* qvNewQueryPropsPanel(const QString& AName, int AHeight, QWidget* AParent);
// The panel "pSelectType" of the given height with the group "gbSelectType" ("SELECT") and
// its quantifier buttons (qvAddSelectModeButtons).
QWidget* qvNewSelectTypePanel(int AHeight, QWidget* AParent, QRadioButton*& ANone,
                              QRadioButton*& ADistinct, QRadioButton*& AAll);
// An edit named AName of the given width for a row count or another value of a clause; it
// shows "0" until a value is loaded.
QLineEdit* qvNewQueryPropsEdit(const QString& AName, int AWidth, QWidget* AParent);
// The texts a dialect's query-properties form takes from the pack's localizer: its title,
// "Default" on ANone, and OK and Cancel.
void qvLocalizeQueryPropsCaptions(QWidget* AForm, QAbstractButton* ANone, QAbstractButton* AOk,
                                  QAbstractButton* ACancel);
// The quantifier buttons of a SELECT group, added to the layout of AGroup in this order:
// rbNone ("Default"), rbDistinct ("DISTINCT") and rbAll ("ALL"). The quantifiers are SQL
// words and keep their spelling in every language; only "Default" is localised.
void qvAddSelectModeButtons(QWidget* AGroup, QRadioButton*& ANone, QRadioButton*& ADistinct,
                            QRadioButton*& AAll);
// Checks the button of the query block's select mode: none, DISTINCT, ALL or, where the
// dialect has the button, UNIQUE (no block, or a mode without its button: none).
void qvLoadSelectMode(const TSQLSubQuerySelectExpression* ABlock, QRadioButton* ANone,
                      QRadioButton* ADistinct, QRadioButton* AAll, QRadioButton* AUnique = nullptr);
// Puts a new mode of the checked button in place of the block's old one, which is freed
// with its extender.
void qvSaveSelectMode(TSQLSubQuerySelectExpression& ABlock, const QRadioButton* ADistinct,
                      const QRadioButton* AAll, const QRadioButton* AUnique = nullptr);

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
