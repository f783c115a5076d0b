/*
 * Builds the Sybase query dialog and carries the select mode and the row limit between its
 * controls and one SELECT. LoadProps finds the select expression and its Sybase extender, and
 * LoadRowLimit picks a radio button by the class of the extender's top node. CheckCanClose throws
 * on texts that cannot be stored, and SaveProps writes through the pointers LoadProps kept, making
 * SaveRowLimit replace the top node when its class no longer fits the chosen button. rbTopClick
 * recomputes the enabled states whenever one of the row-limit buttons changes.
 */
#include "widgets/dialects/sybase/sybase_query_props_form.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "dialects/sybase/sybase_nodes.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/dialog_controls.h"
#include "widgets/dialogs/query_props_form.h"
#include "widgets/dialogs/query_props_messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kSbClientWidth = 349;
constexpr int kSbSelectTypeHeight = 101;
constexpr int kSbTopHeight = 113;
constexpr int kSbButtonsHeight = 34;
constexpr int kSbEditWidth = 80;
// TOP, its edit, START AT, its edit and the space after them.
constexpr int kSbFetchColumns = 5;

const QString kSbZero = QStringLiteral("0");

QLineEdit* NewSbEdit(const QString& AName, QWidget* AParent) {
    auto* edit = new QLineEdit(kSbZero, AParent);
    edit->setObjectName(AName);
    edit->setFixedWidth(kSbEditWidth);
    return edit;
}

} // namespace

TqvQueryPropsSbForm::TqvQueryPropsSbForm(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // No spacing and no margins, because LoadProps sets the form's height to the plain sum of its
    // three panels; a gap here would have to be added there.
    layout->setSpacing(0);
    layout->addWidget(NewSelectTypePanel());
    layout->addWidget(NewFetchPanel());
    ButtonsPanel()->setFixedHeight(kSbButtonsHeight);
    layout->addWidget(ButtonsPanel());
    setFixedWidth(kSbClientWidth);
    StartLocalizing({QStringLiteral("pTop.GroupBox1.rbAllRecords.Caption")},
                    TNotifyEvent(this, &TqvQueryPropsSbForm::LocalizeCaptions));
}

QWidget* TqvQueryPropsSbForm::NewSelectTypePanel() {
    pSelectType = qvNewQueryPropsPanel(QStringLiteral("pSelectType"), kSbSelectTypeHeight, this);
    auto* group = new QGroupBox(QStringLiteral("SELECT"), pSelectType);
    group->setObjectName(QStringLiteral("gbSelectType"));
    new QVBoxLayout(group);
    // Fills in the three radio button pointers, which are null until this call; LocalizeCaptions
    // and the load and save steps use them.
    qvAddSelectModeButtons(group, rbNone, rbDistinct, rbAll);
    pSelectType->layout()->addWidget(group);
    return pSelectType;
}

QWidget* TqvQueryPropsSbForm::NewFetchPanel() {
    pTop = qvNewQueryPropsPanel(QStringLiteral("pTop"), kSbTopHeight, this);
    auto* group = new QGroupBox(QStringLiteral("FETCH"), pTop);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(group);
    rbAllRecords = new TqvDialogRadioButton(QStringLiteral("rbAllRecords"),
                                            QStringLiteral("All records"), group);
    rbFirst = new TqvDialogRadioButton(QStringLiteral("rbFirst"), QStringLiteral("FIRST"), group);
    rbTop = new TqvDialogRadioButton(QStringLiteral("rbTop"), QStringLiteral("TOP"), group);
    eTop = NewSbEdit(QStringLiteral("eTop"), group);
    cbStartingAt =
        new TqvDialogCheckBox(QStringLiteral("cbStartingAt"), QStringLiteral("START AT"), group);
    eStartingAt = NewSbEdit(QStringLiteral("eStartingAt"), group);
    // The choices without an edit span the row, so their captions are never cut.
    grid->addWidget(rbAllRecords, 0, 0, 1, kSbFetchColumns);
    grid->addWidget(rbFirst, 1, 0, 1, kSbFetchColumns);
    grid->addWidget(rbTop, 2, 0);
    grid->addWidget(eTop, 2, 1);
    grid->addWidget(cbStartingAt, 2, 2);
    grid->addWidget(eStartingAt, 2, 3);
    // Column 4, the last of the five, holds no control of its own and takes the spare width, which
    // keeps the TOP row's controls together on the left.
    grid->setColumnStretch(kSbFetchColumns - 1, 1);
    pTop->layout()->addWidget(group);
    // toggled also reports changes made by setChecked and the button that loses its mark when
    // another is chosen. The casts give the braced list a single element type. The connections
    // come after all controls exist, since rbTopClick touches the edits too.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(rbAllRecords), static_cast<QAbstractButton*>(rbFirst),
          static_cast<QAbstractButton*>(rbTop), static_cast<QAbstractButton*>(cbStartingAt)})
        connect(button, &QAbstractButton::toggled, this, [this] { rbTopClick(); });
    return pTop;
}

void TqvQueryPropsSbForm::LocalizeCaptions(TqvObject*) {
    setWindowTitle(qvAstMessage(kqvQBQueryPropsCaption));
    rbNone->setText(qvAstMessage(kqvQBQueryPropsSetQuentifierDefault));
    OkButton()->setText(qvAstMessage(kqvQBButtonOk));
    CancelButton()->setText(qvAstMessage(kqvQBButtonCancel));
}

void TqvQueryPropsSbForm::rbTopClick() {
    eTop->setEnabled(rbTop->isChecked());
    cbStartingAt->setEnabled(rbTop->isChecked());
    eStartingAt->setEnabled(rbTop->isChecked() && cbStartingAt->isChecked());
}

void TqvQueryPropsSbForm::LoadProps() {
    TqvQBPropertiesForm::LoadProps();
    usq = dynamic_cast<TqvUnionSubQuery*>(obj);
    q = usq ? usq->UnionSubQueryAST() : nullptr;
    // Without a union part there is no expression and no extender; the dialog then shows "All
    // records" and SaveProps leaves the tree alone.
    e = q ? q->ExtenderAs<TSybaseSubQuerySelectExpressionExtender>() : nullptr;
    qvLoadSelectMode(q, rbNone, rbDistinct, rbAll);
    LoadRowLimit();
    // toggled is not emitted when a button keeps its state, so the enabled states are set
    // explicitly instead of relying on LoadRowLimit to change something.
    rbTopClick();
    // With the panels at their constants this is 101 + 113 + 34 = 248 pixels.
    setFixedHeight(pSelectType->height() + pTop->height() + ButtonsPanel()->height());
}

void TqvQueryPropsSbForm::LoadRowLimit() {
    TSQLSubQueryTopPart* top = e ? e->Top() : nullptr;
    // A null top stays null through the cast, so a query without a row limit falls through to "All
    // records".
    const auto* rows = qvAstCast<TSQLSubQueryTopRows>(top);
    if (rows != nullptr)
        rbTop->setChecked(true);
    else if (qvAstIsA<TSQLSubQueryFirstSkipClause>(top))
        rbFirst->setChecked(true);
    else
        rbAllRecords->setChecked(true);
    if (rows == nullptr)
        return;
    // TOP 10 START AT 5 loads as "10" and "5" with the box checked. A query without START AT
    // leaves the START AT edit untouched.
    eTop->setText(rows->Count() ? rows->Count()->SimpleSQL(SQLContext()->SQLBuilderExpression())
                                : QString());
    cbStartingAt->setChecked(rows->Start() != nullptr);
    if (rows->Start())
        eStartingAt->setText(rows->Start()->SimpleSQL(SQLContext()->SQLBuilderExpression()));
}

// A TOP without a count could not be read back: its text must parse.
void TqvQueryPropsSbForm::CheckCanClose() {
    TqvQBPropertiesForm::CheckCanClose();
    if (!rbTop->isChecked())
        return;
    QStringList errors;
    // The parsed node is discarded, since SaveTop parses the text again. The parser's own messages
    // are shown one per line; the general sentence is used when it reports none.
    if (!SQLContext()->ParseExpression(eTop->text(), &errors))
        throw EqvException(errors.isEmpty()
                               ? QStringLiteral("'%1' is not a valid expression").arg(eTop->text())
                               : errors.join(QLatin1Char('\n')));
    if (!cbStartingAt->isChecked())
        return;
    // TOP takes any expression that parses, START AT just a decimal integer that fits an int: "-3"
    // passes, while "2+1", an empty text and "3000000000" are refused.
    bool isInteger = false;
    eStartingAt->text().toInt(&isInteger);
    if (!isInteger)
        throw EqvException(
            QStringLiteral("'%1' is not a valid integer value").arg(eStartingAt->text()));
}

void TqvQueryPropsSbForm::SaveProps() {
    TqvQBPropertiesForm::SaveProps();
    if (q == nullptr)
        return;
    qvSaveSelectMode(*q, rbDistinct, rbAll);
    if (e != nullptr)
        SaveRowLimit();
}

// An existing FIRST keeps its count and skip; an existing TOP its other settings.
void TqvQueryPropsSbForm::SaveRowLimit() {
    if (rbAllRecords->isChecked()) {
        e->SetTop(nullptr);
    } else if (rbFirst->isChecked()) {
        // A new node is made only when the present one is of another class or absent; replacing a
        // matching node would lose the values this dialog does not show.
        if (!qvAstIsA<TSQLSubQueryFirstSkipClause>(e->Top()))
            e->SetTop(TSQLSubQueryFirstSkipClause::Create(SQLContext()));
    } else {
        SaveTop();
    }
}

void TqvQueryPropsSbForm::SaveTop() {
    if (!qvAstIsA<TSQLSubQueryTopRows>(e->Top()))
        e->SetTop(TSQLSubQueryTopRows::Create(SQLContext()));
    // The cast relies on the test above, which has just put a TSQLSubQueryTopRows in place if
    // there was none.
    auto* top = static_cast<TSQLSubQueryTopRows*>(e->Top());
    top->SetCount(SQLContext()->ParseExpression(eTop->text()));
    // A null start stands for no START AT; LoadRowLimit reads it back as an unchecked box.
    top->SetStart(cbStartingAt->isChecked() ? SQLContext()->ParseExpression(eStartingAt->text())
                                            : nullptr);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_sybase_query_props_form.cpp"
