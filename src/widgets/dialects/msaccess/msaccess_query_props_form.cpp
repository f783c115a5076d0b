/*
 * Edits the select mode, including DISTINCTROW, the TOP count with its PERCENT option and the INTO
 * target of one union part. The constructor builds a panel for each of these, and LoadProps fills
 * them from the query node q and its extender e. The INTO panel is hidden when the syntax provider
 * denies the clause, and loading, sizing, checking and saving all respect that. CheckCanClose
 * parses the texts without keeping the results; the save methods parse them again and hand the
 * nodes to the extender.
 */
#include "widgets/dialects/msaccess/msaccess_query_props_form.h"

#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "dialects/msaccess/msaccess_nodes.h"
#include "model/edit_messages.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/dialog_controls.h"
#include "widgets/dialogs/query_props_form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

// Names of their own: the widgets compile in unity batches with the other dialects' dialogs.
namespace {

constexpr int kAccessClientWidth = 352;
constexpr int kAccessSelectTypeHeight = 124;
constexpr int kAccessLinePanelHeight = 52;
constexpr int kAccessButtonsHeight = 34;
constexpr int kAccessTopEditWidth = 62;
// DISTINCTROW stands between DISTINCT and ALL.
constexpr int kAccessDistinctRowPlace = 2;

// A panel of the given height with a border of 4 around the group box that fills it.
QGroupBox* NewAccessPanel(QWidget*& APanel, const QString& AName, int AHeight, QWidget* AParent,
                          const QString& ABoxTitle = QString()) {
    // APanel is a reference to the form's own field, so the call fills pSelectType, pTop or pInto,
    // while the group box is returned for the caller to populate.
    APanel = qvNewQueryPropsPanel(AName, AHeight, AParent);
    auto* box = new QGroupBox(ABoxTitle, APanel);
    APanel->layout()->addWidget(box);
    return box;
}

} // namespace

// The three Make methods must run before the loop, which reads the panel fields they set. They
// also create rbNone and cbTop, which LocalizeCaptions and the final setFocus use.
TqvQueryPropsAccessForm::TqvQueryPropsAccessForm(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MakeSelectTypePanel();
    MakeTopPanel();
    MakeIntoPanel();
    for (QWidget* panel : {pSelectType, pTop, pInto})
        layout->addWidget(panel);
    QWidget* buttons = ButtonsPanel();
    buttons->setFixedHeight(kAccessButtonsHeight);
    layout->addWidget(buttons);
    setFixedWidth(kAccessClientWidth);
    StartLocalizing({}, TNotifyEvent(this, &TqvQueryPropsAccessForm::LocalizeCaptions));
    cbTop->setFocus();
}

void TqvQueryPropsAccessForm::MakeSelectTypePanel() {
    QGroupBox* group = NewAccessPanel(pSelectType, QStringLiteral("pSelectType"),
                                      kAccessSelectTypeHeight, this, QStringLiteral("SELECT"));
    group->setObjectName(QStringLiteral("gbSelectType"));
    auto* buttons = new QVBoxLayout(group);
    qvAddSelectModeButtons(group, rbNone, rbDistinct, rbAll);
    rbDistinctRow = new QRadioButton(QStringLiteral("DISTINCTROW"), group);
    rbDistinctRow->setObjectName(QStringLiteral("rbDistinctRow"));
    // Places count from 0: the default button is 0, DISTINCT 1, DISTINCTROW 2, and ALL moves to 3.
    // The shared buttons therefore have to be in the layout already.
    buttons->insertWidget(kAccessDistinctRowPlace, rbDistinctRow);
    // Qt's tab order follows creation by default, which would put DISTINCTROW after ALL; these two
    // calls make it match the visible order.
    setTabOrder(rbDistinct, rbDistinctRow);
    setTabOrder(rbDistinctRow, rbAll);
}

void TqvQueryPropsAccessForm::MakeTopPanel() {
    QGroupBox* group = NewAccessPanel(pTop, QStringLiteral("pTop"), kAccessLinePanelHeight, this);
    group->setObjectName(QStringLiteral("Bevel1"));
    auto* line = new QHBoxLayout(group);
    cbTop = new TqvDialogCheckBox(QStringLiteral("cbTop"), QStringLiteral("TOP"), group);
    eTop = new QLineEdit(QStringLiteral("0"), group);
    eTop->setObjectName(QStringLiteral("eTop"));
    eTop->setFixedWidth(kAccessTopEditWidth);
    cbTopPercent =
        new TqvDialogCheckBox(QStringLiteral("cbTopPercent"), QStringLiteral("PERCENT"), group);
    line->addWidget(cbTop);
    line->addWidget(eTop);
    line->addWidget(cbTopPercent);
    line->addStretch(1);
    // The clicked signal comes from the user's action and not from setChecked, so LoadProps has to
    // call cbTopClick itself after LoadTop. The INTO box works the same way, with the call in
    // LoadInto.
    connect(cbTop, &QCheckBox::clicked, this, [this] { cbTopClick(); });
}

void TqvQueryPropsAccessForm::MakeIntoPanel() {
    QGroupBox* group = NewAccessPanel(pInto, QStringLiteral("pInto"), kAccessLinePanelHeight, this);
    group->setObjectName(QStringLiteral("Bevel3"));
    auto* line = new QHBoxLayout(group);
    cbInto = new TqvDialogCheckBox(QStringLiteral("cbInto"), QStringLiteral("INTO"), group);
    eInto = new QLineEdit(group);
    eInto->setObjectName(QStringLiteral("eInto"));
    line->addWidget(cbInto);
    line->addWidget(eInto);
    connect(cbInto, &QCheckBox::clicked, this, [this] { cbIntoClick(); });
}

void TqvQueryPropsAccessForm::LocalizeCaptions(TqvObject*) {
    setWindowTitle(qvAstMessage(kqvQBQueryPropsCaption));
    rbNone->setText(qvAstMessage(kqvQBQueryPropsSetQuentifierDefault));
    OkButton()->setText(qvAstMessage(kqvQBButtonOk));
    CancelButton()->setText(qvAstMessage(kqvQBButtonCancel));
}

void TqvQueryPropsAccessForm::cbTopClick() {
    const bool top = cbTop->isChecked();
    eTop->setEnabled(top);
    cbTopPercent->setEnabled(top);
}

void TqvQueryPropsAccessForm::cbIntoClick() {
    eInto->setEnabled(cbInto->isChecked());
}

// The order matters: cbTopClick reads the box that LoadTop sets, and FitHeight reads the panel
// visibility that LoadInto decides. An object that is not a union part, or one without a query
// node, raises before any control is filled, so the later methods can use q unchecked. The
// extender e may still be null.
void TqvQueryPropsAccessForm::LoadProps() {
    usq = dynamic_cast<TqvUnionSubQuery*>(obj);
    q = usq ? usq->UnionSubQueryAST() : nullptr;
    if (q == nullptr)
        throw EqvException(QStringLiteral("The MS Access query properties edit a union part"));
    e = q->ExtenderAs<TAccessSubQuerySelectExpressionExtender>();
    LoadSelectMode();
    LoadTop();
    cbTopClick();
    LoadInto();
    FitHeight();
}

void TqvQueryPropsAccessForm::LoadSelectMode() {
    // DISTINCTROW is tested first because the shared loader is given just the other three buttons
    // and could not show it.
    if (qvAstCast<TSQLSubQuerySelectModeDistinctRow>(q->SelectMode()) != nullptr)
        rbDistinctRow->setChecked(true);
    else
        qvLoadSelectMode(q, rbNone, rbDistinct, rbAll);
}

// TOP 10 PERCENT checks both boxes and puts 10 in the edit. Without a TOP, or with one that has no
// count, the edit keeps the text it had, initially 0.
void TqvQueryPropsAccessForm::LoadTop() {
    auto* top = qvAstCast<TSQLSubQueryTopRows>(e ? e->Top() : nullptr);
    cbTop->setChecked(top != nullptr);
    if (top == nullptr)
        return;
    // The percent form is a subclass of the plain TOP node, so the cast above accepts both and
    // this test tells them apart.
    cbTopPercent->setChecked(qvAstIsA<TSQLSubQueryTopPercent>(top));
    if (top->Count())
        eTop->setText(qvNodeSQL(top->Count(), SQLContext()->SQLBuilderExpression()));
}

void TqvQueryPropsAccessForm::LoadInto() {
    const bool denyInto = SQLContext()->SyntaxProvider()->DenyIntoClause();
    pInto->setVisible(!denyInto);
    if (denyInto)
        return;
    const bool into = e != nullptr && e->Into() != nullptr;
    cbInto->setChecked(into);
    eInto->setText(into ? qvNodeSQL(e->Into(), SQLContext()->SQLBuilderExpression()) : QString());
    cbIntoClick();
}

// The height is 124 + 52 + 34 = 210 without the INTO panel and 262 with it.
void TqvQueryPropsAccessForm::FitHeight() {
    int height = kAccessSelectTypeHeight + kAccessLinePanelHeight + kAccessButtonsHeight;
    // In Qt, isVisible stays false until the parent window is shown, so isHidden is what tells
    // whether LoadInto hid the panel.
    if (!pInto->isHidden())
        height += kAccessLinePanelHeight;
    setFixedHeight(height);
}

// A TOP count or an INTO name that does not parse would be saved as a TOP without a count or a
// dropped INTO: the dialog refuses it and stays open.
void TqvQueryPropsAccessForm::CheckCanClose() {
    TqvQBPropertiesForm::CheckCanClose();
    // The parsed expression is discarded at once; SaveTop parses the same text again for the node
    // it stores.
    if (cbTop->isChecked() && SQLContext()->ParseExpression(eTop->text()) == nullptr)
        throw EqvException(qvAstMessage(kqvQBBadExpression, {eTop->text()}));
    // A hidden INTO panel is skipped, since the user could not correct a name there.
    if (!pInto->isHidden() && cbInto->isChecked() &&
        SQLContext()->ParseQualifiedNameQuoteIfNeed(eInto->text()) == nullptr)
        throw EqvException(qvAstMessage(kqvQBBadObjectName) + QStringLiteral(": \"") +
                           eInto->text() + QLatin1Char('"'));
}

void TqvQueryPropsAccessForm::SaveProps() {
    SaveSelectMode();
    // Without an extender the select mode is still saved, and TOP and INTO are left alone.
    if (e) {
        SaveTop();
        SaveInto();
    }
}

void TqvQueryPropsAccessForm::SaveSelectMode() {
    if (rbDistinctRow->isChecked())
        q->SetSelectMode(TSQLSubQuerySelectModeDistinctRow::Create(SQLContext()));
    else
        qvSaveSelectMode(*q, rbDistinct, rbAll);
}

void TqvQueryPropsAccessForm::SaveTop() {
    if (!cbTop->isChecked()) {
        e->SetTop(nullptr);
        return;
    }
    // The new node is complete, count included, before the query's own TOP is touched.
    std::unique_ptr<TSQLSubQueryTopRows> top = cbTopPercent->isChecked()
                                                   ? TSQLSubQueryTopPercent::Create(SQLContext())
                                                   : TSQLSubQueryTopRows::Create(SQLContext());
    top->SetCount(SQLContext()->ParseExpression(eTop->text()));
    // The exact classes are compared. Changing TOP 5 to TOP 10 updates the existing node, while
    // TOP 5 to TOP 5 PERCENT needs another class and replaces it. After an Assign, the temporary
    // node is still owned here and is freed on return.
    if (e->Top() && e->Top()->ClassInfo() == top->ClassInfo())
        e->Top()->Assign(top.get()); // the same part, updated in place
    else
        e->SetTop(std::move(top));
}

void TqvQueryPropsAccessForm::SaveInto() {
    // The old target is cleared first, so an unchecked box or a hidden panel ends with no INTO,
    // and a checked one gets a newly parsed name.
    e->SetInto(nullptr);
    if (!pInto->isHidden() && cbInto->isChecked())
        e->SetInto(SQLContext()->ParseQualifiedNameQuoteIfNeed(eInto->text()));
}

// The meta-object code compiles here, in a unity batch that already reads its headers, instead of
// in a translation unit of its own.
#include "moc_msaccess_query_props_form.cpp"
