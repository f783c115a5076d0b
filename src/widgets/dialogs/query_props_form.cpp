/*
 * Lets the user choose the select mode of a query block: none, DISTINCT or ALL. The form takes the
 * block out of the edited object in LoadProps, checks the matching radio button, and in SaveProps
 * turns the checked button back into a mode object. The free functions do the building, loading
 * and saving on controls passed to them, so a form with other members, or with a fourth button for
 * UNIQUE, can use the same rules.
 */
#include "widgets/dialogs/query_props_form.h"

#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "model/union_sub_query.h"
#include "widgets/dialogs/query_props_messages.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kQueryPropsWidth = 352;
constexpr int kSelectTypeBorder = 4;

} // namespace

TqvQueryPropsForm::TqvQueryPropsForm(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pSelectType = new QWidget(this);
    pSelectType->setObjectName(QStringLiteral("pSelectType"));
    auto* selectLayout = new QVBoxLayout(pSelectType);
    selectLayout->setContentsMargins(kSelectTypeBorder, kSelectTypeBorder, kSelectTypeBorder,
                                     kSelectTypeBorder);
    auto* group = new QGroupBox(QStringLiteral("SELECT"), pSelectType);
    group->setObjectName(QStringLiteral("gbSelect"));
    // Needed although it is not kept: qvAddRadioButton adds each button to the group's layout and
    // does not check that there is one.
    new QVBoxLayout(group);
    qvAddSelectModeButtons(group, rbNone, rbDistinct, rbAll);
    selectLayout->addWidget(group);
    layout->addWidget(pSelectType);
    layout->addStretch(1);
    layout->addWidget(ButtonsPanel());
    setMinimumWidth(kQueryPropsWidth);
    // Comes last, because LocalizeCaptions writes to rbNone and to the OK and Cancel buttons,
    // which exist only after the calls above.
    StartLocalizing({}, TNotifyEvent(this, &TqvQueryPropsForm::LocalizeCaptions));
}

void TqvQueryPropsForm::LocalizeCaptions(TqvObject*) {
    setWindowTitle(qvAstMessage(kqvQBQueryPropsCaption));
    rbNone->setText(qvAstMessage(kqvQBQueryPropsSetQuentifierDefault));
    OkButton()->setText(qvAstMessage(kqvQBButtonOk));
    CancelButton()->setText(qvAstMessage(kqvQBButtonCancel));
}

// An object that is not a TqvUnionSubQuery leaves both usq and q null. The form then shows
// Default, and SaveProps changes nothing.
void TqvQueryPropsForm::LoadProps() {
    usq = dynamic_cast<TqvUnionSubQuery*>(obj);
    q = usq ? usq->UnionSubQueryAST() : nullptr;
    qvLoadSelectMode(q, rbNone, rbDistinct, rbAll);
    adjustSize();
}

void TqvQueryPropsForm::SaveProps() {
    if (q != nullptr)
        qvSaveSelectMode(*q, rbDistinct, rbAll);
}

QWidget* qvNewQueryPropsPanel(const QString& AName, int AHeight, QWidget* AParent) {
    constexpr int kPanelBorder = 4;
    auto* panel = new QWidget(AParent);
    panel->setObjectName(AName);
    panel->setFixedHeight(AHeight);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(kPanelBorder, kPanelBorder, kPanelBorder, kPanelBorder);
    return panel;
}

// The three pointers are results: the caller's variables are set to the new buttons, which the
// group owns.
QWidget* qvNewSelectTypePanel(int AHeight, QWidget* AParent, QRadioButton*& ANone,
                              QRadioButton*& ADistinct, QRadioButton*& AAll) {
    QWidget* panel = qvNewQueryPropsPanel(QStringLiteral("pSelectType"), AHeight, AParent);
    auto* group = new QGroupBox(QStringLiteral("SELECT"), panel);
    group->setObjectName(QStringLiteral("gbSelectType"));
    new QVBoxLayout(group);
    qvAddSelectModeButtons(group, ANone, ADistinct, AAll);
    panel->layout()->addWidget(group);
    return panel;
}

// Starts with "0", so the text can be read as a number before anything is loaded.
QLineEdit* qvNewQueryPropsEdit(const QString& AName, int AWidth, QWidget* AParent) {
    auto* edit = new QLineEdit(QStringLiteral("0"), AParent);
    edit->setObjectName(AName);
    edit->setFixedWidth(AWidth);
    return edit;
}

void qvLocalizeQueryPropsCaptions(QWidget* AForm, QAbstractButton* ANone, QAbstractButton* AOk,
                                  QAbstractButton* ACancel) {
    AForm->setWindowTitle(qvAstMessage(kqvQBQueryPropsCaption));
    ANone->setText(qvAstMessage(kqvQBQueryPropsSetQuentifierDefault));
    AOk->setText(qvAstMessage(kqvQBButtonOk));
    ACancel->setText(qvAstMessage(kqvQBButtonCancel));
}

QRadioButton* qvAddRadioButton(QWidget* AGroup, const QString& AName, const QString& ACaption) {
    auto* button = new QRadioButton(ACaption, AGroup);
    button->setObjectName(AName);
    AGroup->layout()->addWidget(button);
    return button;
}

// Buttons with the same parent exclude each other, so at most one is checked, and none is until
// qvLoadSelectMode runs. DISTINCT and ALL are SQL keywords and keep their text; only the caption
// of Default is replaced when the form is localized.
void qvAddSelectModeButtons(QWidget* AGroup, QRadioButton*& ANone, QRadioButton*& ADistinct,
                            QRadioButton*& AAll) {
    ANone = qvAddRadioButton(AGroup, QStringLiteral("rbNone"), QStringLiteral("Default"));
    ADistinct = qvAddRadioButton(AGroup, QStringLiteral("rbDistinct"), QStringLiteral("DISTINCT"));
    AAll = qvAddRadioButton(AGroup, QStringLiteral("rbAll"), QStringLiteral("ALL"));
}

// Default is the fallback for a null block, a block without a mode and a mode that has no button.
// A UNIQUE block is therefore shown as Default when AUnique is not given.
void qvLoadSelectMode(const TSQLSubQuerySelectExpression* ABlock, QRadioButton* ANone,
                      QRadioButton* ADistinct, QRadioButton* AAll, QRadioButton* AUnique) {
    const TSQLSubQuerySelectMode* mode = ABlock ? ABlock->SelectMode() : nullptr;
    if (dynamic_cast<const TSQLSubQuerySelectModeAll*>(mode))
        AAll->setChecked(true);
    else if (dynamic_cast<const TSQLSubQuerySelectModeDistinct*>(mode))
        ADistinct->setChecked(true);
    else if (AUnique && dynamic_cast<const TSQLSubQuerySelectModeUnique*>(mode))
        AUnique->setChecked(true);
    else
        ANone->setChecked(true);
}

// The reverse of qvLoadSelectMode. Default needs no button here: when none of the given ones is
// checked, the mode is set to null, which loads as Default again. A new mode object is made on the
// block's own context at each save, even if the choice has not changed.
void qvSaveSelectMode(TSQLSubQuerySelectExpression& ABlock, const QRadioButton* ADistinct,
                      const QRadioButton* AAll, const QRadioButton* AUnique) {
    TqvBaseSQLContext* context = ABlock.SQLContext();
    if (ADistinct->isChecked())
        ABlock.SetSelectMode(TSQLSubQuerySelectModeDistinct::Create(context));
    else if (AAll->isChecked())
        ABlock.SetSelectMode(TSQLSubQuerySelectModeAll::Create(context));
    else if (AUnique && AUnique->isChecked())
        ABlock.SetSelectMode(TSQLSubQuerySelectModeUnique::Create(context));
    else
        ABlock.SetSelectMode(nullptr);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_query_props_form.cpp"
