/*
 * Edits the select mode, TOP, INTO and GROUP BY extras of one union part through a column of
 * fixed-height panels. The constructor builds the controls; LoadProps then resolves the syntax
 * tree part and the two extenders into members, and the checking and saving methods work from what
 * it left there, so a load has to come before a save. Either extender may be missing, and
 * SaveProps then skips the settings that it would hold. CheckCanClose parses the typed texts and
 * throws away the results; saving parses them again to build the nodes.
 */
#include "widgets/dialects/mssql/query_props_ms_form.h"

#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "dialects/mssql/mssql_nodes.h"
#include "model/edit_messages.h"
#include "model/select_list.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/query_props_form.h"
#include "widgets/dialogs/query_props_messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// LocalizeCaptions puts this text in parentheses as the first GROUP BY choice, so the default
// reads "(none)".
constexpr TqvAstMessage kqvQBNone{"qvQBNone", "none"};

constexpr int kClientWidth = 352;
// FitHeight adds up these heights, so a panel that is added or resized has to be reflected there
// too.
constexpr int kSelectTypeHeight = 101;
constexpr int kLinePanelHeight = 52;
constexpr int kButtonsHeight = 34;
constexpr int kTopEditWidth = 62;

// A panel of the given height with a border of 4 around the box that fills it.
QWidget* NewPanel(const QString& AName, int AHeight, QWidget* AParent, QLayout*& ABoxLayout,
                  const QString& ABoxTitle = QString()) {
    QWidget* panel = qvNewQueryPropsPanel(AName, AHeight, AParent);
    auto* box = new QGroupBox(ABoxTitle, panel);
    panel->layout()->addWidget(box);
    // The title picks the direction: a titled box stacks its controls, an untitled one sets them
    // in a row. MakeTopPanel and MakeGroupByPanel cast the returned layout to QHBoxLayout and so
    // depend on passing no title.
    if (ABoxTitle.isEmpty())
        ABoxLayout = new QHBoxLayout(box);
    else
        ABoxLayout = new QVBoxLayout(box);
    return panel;
}

} // namespace

TqvQueryPropsMSForm::TqvQueryPropsMSForm(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MakeSelectTypePanel();
    MakeTopPanel();
    MakeIntoPanel();
    MakeGroupByPanel();
    for (QWidget* panel : {pSelectType, pTop, pInto, pGrpoupBy})
        layout->addWidget(panel);
    QWidget* buttons = ButtonsPanel();
    buttons->setFixedHeight(kButtonsHeight);
    layout->addWidget(buttons);
    setFixedWidth(kClientWidth);
    // Localizing starts after the panels and buttons exist, because LocalizeCaptions dereferences
    // rbNone, cbGroupByWith and both buttons.
    StartLocalizing({}, TNotifyEvent(this, &TqvQueryPropsMSForm::LocalizeCaptions));
    cbTop->setFocus();
}

void TqvQueryPropsMSForm::MakeSelectTypePanel() {
    QLayout* box = nullptr;
    pSelectType = NewPanel(QStringLiteral("pSelectType"), kSelectTypeHeight, this, box,
                           QStringLiteral("SELECT"));
    // NewPanel hands back only the layout; its parent widget is the group box that it was
    // installed on, which becomes the parent of the controls.
    QWidget* group = box->parentWidget();
    group->setObjectName(QStringLiteral("gbSelectType"));
    qvAddSelectModeButtons(group, rbNone, rbDistinct, rbAll);
}

void TqvQueryPropsMSForm::MakeTopPanel() {
    QLayout* box = nullptr;
    pTop = NewPanel(QStringLiteral("pTop"), kLinePanelHeight, this, box);
    QWidget* group = box->parentWidget();
    cbTop = new TqvDialogCheckBox(QStringLiteral("cbTop"), QStringLiteral("TOP"), group);
    // This "0" stays in the edit when the query has no TOP, since LoadTop returns before it
    // touches the text. Checking TOP without typing therefore gives a count of 0.
    eTop = new QLineEdit(QStringLiteral("0"), group);
    eTop->setObjectName(QStringLiteral("eTop"));
    eTop->setFixedWidth(kTopEditWidth);
    cbTopPercent =
        new TqvDialogCheckBox(QStringLiteral("cbTopPercent"), QStringLiteral("PERCENT"), group);
    cbTopWithTies =
        new TqvDialogCheckBox(QStringLiteral("cbTopWithTies"), QStringLiteral("WITH TIES"), group);
    for (QWidget* control :
         {static_cast<QWidget*>(cbTop), static_cast<QWidget*>(eTop),
          static_cast<QWidget*>(cbTopPercent), static_cast<QWidget*>(cbTopWithTies)})
        box->addWidget(control);
    static_cast<QHBoxLayout*>(box)->addStretch(1);
    // Qt emits clicked for user actions but not for setChecked, which is why LoadProps calls
    // cbTopClick itself after loading.
    connect(cbTop, &QCheckBox::clicked, this, [this] { cbTopClick(); });
}

void TqvQueryPropsMSForm::MakeIntoPanel() {
    QLayout* box = nullptr;
    pInto = NewPanel(QStringLiteral("pInto"), kLinePanelHeight, this, box);
    QWidget* group = box->parentWidget();
    cbInto = new TqvDialogCheckBox(QStringLiteral("cbInto"), QStringLiteral("INTO"), group);
    eInto = new QLineEdit(group);
    eInto->setObjectName(QStringLiteral("eInto"));
    box->addWidget(cbInto);
    box->addWidget(eInto);
    connect(cbInto, &QCheckBox::clicked, this, [this] { cbIntoClick(); });
}

void TqvQueryPropsMSForm::MakeGroupByPanel() {
    QLayout* box = nullptr;
    pGrpoupBy = NewPanel(QStringLiteral("pGrpoupBy"), kLinePanelHeight, this, box);
    QWidget* group = box->parentWidget();
    box->addWidget(
        new TqvDialogLabel(QStringLiteral("lGroupBy"), QStringLiteral("GROUP BY"), group));
    cbGroupByAll =
        new TqvDialogCheckBox(QStringLiteral("cbGroupByAll"), QStringLiteral("ALL"), group);
    cbGroupByWith = new QComboBox(group);
    cbGroupByWith->setObjectName(QStringLiteral("cbGroupByWith"));
    // The order has to match gwNone, gwCube and gwRollup: LoadProps uses the enum value as the
    // item index, and SaveProps compares the index with the enum.
    cbGroupByWith->addItems(
        {QStringLiteral("(none)"), QStringLiteral("WITH CUBE"), QStringLiteral("WITH ROLLUP")});
    box->addWidget(cbGroupByAll);
    box->addWidget(cbGroupByWith);
    static_cast<QHBoxLayout*>(box)->addStretch(1);
}

void TqvQueryPropsMSForm::LocalizeCaptions(TqvObject*) {
    setWindowTitle(qvAstMessage(kqvQBQueryPropsCaption));
    rbNone->setText(qvAstMessage(kqvQBQueryPropsSetQuentifierDefault));
    OkButton()->setText(qvAstMessage(kqvQBButtonOk));
    CancelButton()->setText(qvAstMessage(kqvQBButtonCancel));
    // Only item 0 is translated; the other two are SQL keywords.
    cbGroupByWith->setItemText(0, QStringLiteral("(%1)").arg(qvAstMessage(kqvQBNone)));
}

void TqvQueryPropsMSForm::cbTopClick() {
    const bool top = cbTop->isChecked();
    eTop->setEnabled(top);
    cbTopPercent->setEnabled(top);
    cbTopWithTies->setEnabled(top);
}

void TqvQueryPropsMSForm::cbIntoClick() {
    eInto->setEnabled(cbInto->isChecked());
}

// Raises when the edited object is not a union part or has no syntax tree, so q is not null in the
// rest of the form's work. The extenders e and g may still be null.
void TqvQueryPropsMSForm::LoadProps() {
    usq = dynamic_cast<TqvUnionSubQuery*>(obj);
    q = usq ? usq->UnionSubQueryAST() : nullptr;
    if (q == nullptr)
        throw EqvException(QStringLiteral("The SQL Server query properties edit a union part"));
    // A null mode, like one that is neither ALL nor DISTINCT, selects the "none" button.
    const TSQLSubQuerySelectMode* mode = q->SelectMode();
    if (dynamic_cast<const TSQLSubQuerySelectModeAll*>(mode))
        rbAll->setChecked(true);
    else if (dynamic_cast<const TSQLSubQuerySelectModeDistinct*>(mode))
        rbDistinct->setChecked(true);
    else
        rbNone->setChecked(true);
    e = q->ExtenderAs<TMSSQLSubQuerySelectExpressionExtender>();
    LoadTop();
    // Called even when there is no TOP, so that the edit and its two options start out disabled.
    cbTopClick();
    // Where the provider refuses INTO, the whole panel is hidden and its controls are left
    // unloaded; checking and saving test the hidden state before they read them.
    const bool denyInto = SQLContext()->SyntaxProvider()->DenyIntoClause();
    pInto->setVisible(!denyInto);
    if (!denyInto) {
        cbInto->setChecked(e && e->Into());
        eInto->setText(e && e->Into() ? qvNodeSQL(e->Into(), SQLContext()->SQLBuilderExpression())
                                      : QString());
        cbIntoClick();
    }
    TSQLGroupByList* groupBy = usq->SelectList() ? usq->SelectList()->GroupByAST() : nullptr;
    g = groupBy ? groupBy->ExtenderAs<TMSSQLGroupByListExtender>() : nullptr;
    cbGroupByAll->setChecked(g && g->All);
    // A value outside gwNone to gwRollup, or a missing extender, falls back to item 0 instead of
    // giving the combo box an invalid index.
    cbGroupByWith->setCurrentIndex(
        g && g->GroupWith >= gwNone && g->GroupWith <= gwRollup ? int(g->GroupWith) : 0);
    FitHeight();
}

void TqvQueryPropsMSForm::LoadTop() {
    TSQLSubQueryTopPart* top = e ? e->Top() : nullptr;
    cbTop->setChecked(top != nullptr);
    if (top == nullptr)
        return;
    cbTopPercent->setChecked(qvAstIsA<TSQLSubQueryTopPercent>(top));
    // The PERCENT part is also a TSQLSubQueryTopRows, as SaveTop's pointer type shows, so this one
    // cast reads the count of both forms.
    if (auto* rows = qvAstCast<TSQLSubQueryTopRows>(top))
        if (rows->Count())
            eTop->setText(qvNodeSQL(rows->Count(), SQLContext()->SQLBuilderExpression()));
    cbTopWithTies->setChecked(top->WithTies() != nullptr);
}

void TqvQueryPropsMSForm::FitHeight() {
    // The two fixed line panels are TOP and GROUP BY: 101 + 52 * 2 + 34 = 239, and 291 with the
    // INTO panel.
    int height = kSelectTypeHeight + kLinePanelHeight * 2 + kButtonsHeight;
    // isHidden reports the panel's own state. isVisible would also be false while the dialog
    // itself is not on screen yet.
    if (!pInto->isHidden())
        height += kLinePanelHeight;
    setFixedHeight(height);
}

// A TOP count or an INTO name that does not parse would be saved as a TOP without a
// count or a dropped INTO: the dialog refuses it and stays open.
void TqvQueryPropsMSForm::CheckCanClose() {
    TqvQBPropertiesForm::CheckCanClose();
    if (cbTop->isChecked() && SQLContext()->ParseExpression(eTop->text()) == nullptr)
        throw EqvException(qvAstMessage(kqvQBBadExpression, {eTop->text()}));
    // A hidden INTO panel is skipped, as its controls were not loaded from this query.
    if (!pInto->isHidden() && cbInto->isChecked() &&
        SQLContext()->ParseQualifiedNameQuoteIfNeed(eInto->text()) == nullptr)
        throw EqvException(qvAstMessage(kqvQBBadObjectName) + QStringLiteral(": \"") +
                           eInto->text() + QLatin1Char('"'));
}

void TqvQueryPropsMSForm::SaveProps() {
    if (rbDistinct->isChecked())
        q->SetSelectMode(TSQLSubQuerySelectModeDistinct::Create(SQLContext()));
    else if (rbAll->isChecked())
        q->SetSelectMode(TSQLSubQuerySelectModeAll::Create(SQLContext()));
    else
        q->SetSelectMode(nullptr);
    if (e) {
        SaveTop();
        SaveInto();
    }
    // ALL and WITH are stored on the GROUP BY list's extender, so without one there is nowhere to
    // write them.
    if (g) {
        g->All = cbGroupByAll->isChecked();
        // An index that matches neither gwCube nor gwRollup, including -1 for no selection, is
        // saved as gwNone.
        const int with = cbGroupByWith->currentIndex();
        g->GroupWith = with == gwCube ? gwCube : with == gwRollup ? gwRollup : gwNone;
    }
}

// Builds a complete new TOP part from the controls first, then either copies it into the existing
// node or puts it in that node's place.
void TqvQueryPropsMSForm::SaveTop() {
    if (!cbTop->isChecked()) {
        e->SetTop(nullptr);
        return;
    }
    std::unique_ptr<TSQLSubQueryTopRows> top = cbTopPercent->isChecked()
                                                   ? TSQLSubQueryTopPercent::Create(SQLContext())
                                                   : TSQLSubQueryTopRows::Create(SQLContext());
    if (cbTopWithTies->isChecked())
        top->SetWithTies(TSQLSubQueryTopWithTies::Create(SQLContext()));
    top->SetCount(SQLContext()->ParseExpression(eTop->text()));
    // The classes must match exactly. TOP 10 changed to TOP 20 updates the existing node, while
    // TOP 10 changed to TOP 10 PERCENT needs another class and replaces it.
    if (e->Top() && e->Top()->ClassInfo() == top->ClassInfo())
        e->Top()->Assign(top.get()); // the same part, updated in place
    else
        e->SetTop(std::move(top));
}

void TqvQueryPropsMSForm::SaveInto() {
    // Clearing first covers the unchecked and the hidden case alike: both leave the query without
    // INTO.
    e->SetInto(nullptr);
    if (!pInto->isHidden() && cbInto->isChecked())
        e->SetInto(SQLContext()->ParseQualifiedNameQuoteIfNeed(eInto->text()));
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_query_props_ms_form.cpp"
