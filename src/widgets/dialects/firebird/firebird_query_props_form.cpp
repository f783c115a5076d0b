/*
 * Builds, fills, checks and saves the controls for the select mode and the FIRST and SKIP values
 * of one union part. The constructor lays out two group panels above the button panel, and
 * LoadProps then finds the query's nodes and copies their state into the controls. CheckCanClose
 * parses the texts only to see whether they are valid, and SaveProps parses them again to build
 * the nodes it stores. Both go through ParseFirstSkipText and SkipAlone, so what is accepted and
 * what is written follow the same rules.
 */
#include "widgets/dialects/firebird/firebird_query_props_form.h"

#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "dialects/firebird/firebird_nodes_extenders.h"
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

constexpr int kFbClientWidth = 362;
constexpr int kFbSelectTypeHeight = 101;
constexpr int kFbTopHeight = 52;
constexpr int kFbButtonsHeight = 34;
constexpr int kFbEditWidth = 53;
// FIRST, its edit, SKIP, its edit and the space after them.
constexpr int kFbColumns = 5;

const QString kFbZero = QStringLiteral("0");

QLineEdit* NewFbEdit(const QString& AName, QWidget* AParent) {
    auto* edit = new QLineEdit(kFbZero, AParent);
    edit->setObjectName(AName);
    edit->setFixedWidth(kFbEditWidth);
    return edit;
}

// The text of a FIRST or SKIP value as the context writes it; empty without one.
QString FirstSkipText(TqvBaseSQLContext* AContext, TastNode* ANode) {
    return ANode ? ANode->SimpleSQL(AContext->SQLBuilderExpression()) : QString();
}

// The parse of a FIRST or SKIP text; raises with a message for the user when it does not
// parse.
std::unique_ptr<TSQLExpressionItem>
ParseFirstSkipText(TqvBaseSQLContext* AContext, const QString& AClause, const QString& AText) {
    // The parser's messages are joined by blanks and appended to the exception text, after the
    // clause word and the rejected text.
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> value = AContext->ParseExpression(AText, &errors);
    if (!value)
        throw EqvException(QStringLiteral("%1 \"%2\" is not a valid expression. %3")
                               .arg(AClause, AText, errors.join(QLatin1Char(' '))));
    return qvFirebirdFirstSkipTerm(AContext, std::move(value));
}

const QString kFirstClause = QStringLiteral("FIRST");
const QString kSkipClause = QStringLiteral("SKIP");

} // namespace

// The panels come before StartLocalizing because LocalizeCaptions writes to rbNone, which
// NewSelectTypePanel creates. Only the width is fixed here; LoadProps sets the height.
TqvQueryPropsFbForm::TqvQueryPropsFbForm(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(NewSelectTypePanel());
    layout->addWidget(NewFirstSkipPanel());
    ButtonsPanel()->setFixedHeight(kFbButtonsHeight);
    layout->addWidget(ButtonsPanel());
    setFixedWidth(kFbClientWidth);
    StartLocalizing({}, TNotifyEvent(this, &TqvQueryPropsFbForm::LocalizeCaptions));
}

QWidget* TqvQueryPropsFbForm::NewSelectTypePanel() {
    pSelectType = qvNewQueryPropsPanel(QStringLiteral("pSelectType"), kFbSelectTypeHeight, this);
    auto* group = new QGroupBox(QStringLiteral("SELECT Type"), pSelectType);
    group->setObjectName(QStringLiteral("gbSelectType"));
    // The layout installs itself on the group, so no pointer is kept, and it is in place before
    // the mode buttons are added.
    new QVBoxLayout(group);
    qvAddSelectModeButtons(group, rbNone, rbDistinct, rbAll);
    pSelectType->layout()->addWidget(group);
    return pSelectType;
}

QWidget* TqvQueryPropsFbForm::NewFirstSkipPanel() {
    pTop = qvNewQueryPropsPanel(QStringLiteral("pTop"), kFbTopHeight, this);
    auto* group = new QGroupBox(pTop);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(group);
    cbFirst = new TqvDialogCheckBox(QStringLiteral("cbFirst"), kFirstClause, group);
    eFirst = NewFbEdit(QStringLiteral("eFirst"), group);
    cbSkip = new TqvDialogCheckBox(QStringLiteral("cbSkip"), kSkipClause, group);
    eSkip = NewFbEdit(QStringLiteral("eSkip"), group);
    grid->addWidget(cbFirst, 0, 0);
    grid->addWidget(eFirst, 0, 1);
    grid->addWidget(cbSkip, 0, 2);
    grid->addWidget(eSkip, 0, 3);
    // The last column, index 4, holds no widget and takes the spare width, which keeps the four
    // controls together at the left.
    grid->setColumnStretch(kFbColumns - 1, 1);
    pTop->layout()->addWidget(group);
    // The toggled signal also fires when code changes a box, so loading a clause updates the
    // enabled states as a click does.
    connect(cbFirst, &QCheckBox::toggled, this, [this] { cbFirstClick(); });
    connect(cbSkip, &QCheckBox::toggled, this, [this] { cbFirstClick(); });
    return pTop;
}

void TqvQueryPropsFbForm::LocalizeCaptions(TqvObject*) {
    setWindowTitle(qvAstMessage(kqvQBQueryPropsCaption));
    rbNone->setText(qvAstMessage(kqvQBQueryPropsSetQuentifierDefault));
    OkButton()->setText(qvAstMessage(kqvQBButtonOk));
    CancelButton()->setText(qvAstMessage(kqvQBButtonCancel));
}

// With FIRST checked and SKIP not, the FIRST edit and the SKIP box are enabled and the SKIP edit
// is not. Unchecking FIRST disables all three but leaves the SKIP box's check mark as it was.
void TqvQueryPropsFbForm::cbFirstClick() {
    eFirst->setEnabled(cbFirst->isChecked());
    cbSkip->setEnabled(cbFirst->isChecked());
    eSkip->setEnabled(cbFirst->isChecked() && cbSkip->isChecked());
}

void TqvQueryPropsFbForm::LoadProps() {
    TqvQBPropertiesForm::LoadProps();
    usq = dynamic_cast<TqvUnionSubQuery*>(obj);
    // An object that is not a union part leaves q and e null; SaveProps then returns before it
    // writes a mode or a clause.
    q = usq ? usq->UnionSubQueryAST() : nullptr;
    e = q ? q->ExtenderAs<TFirebirdSQLSubQuerySelectExpressionExtender>() : nullptr;
    qvLoadSelectMode(q, rbNone, rbDistinct, rbAll);
    LoadFirstSkip();
    // Called explicitly because setChecked emits nothing when the state stays the same, as with an
    // unchecked box and no clause.
    cbFirstClick();
    setFixedHeight(pSelectType->height() + pTop->height() + ButtonsPanel()->height());
}

// Without a clause the edits keep their initial 0. A clause with a skip but no count gives an
// empty FIRST edit, the state SkipAlone recognizes.
void TqvQueryPropsFbForm::LoadFirstSkip() {
    TSQLSubQueryFirstSkipClause* first = e ? e->First() : nullptr;
    cbFirst->setChecked(first != nullptr);
    if (first == nullptr)
        return;
    eFirst->setText(FirstSkipText(SQLContext(), first->Count()));
    cbSkip->setChecked(first->Skip() != nullptr);
    eSkip->setText(first->Skip() ? FirstSkipText(SQLContext(), first->Skip()) : kFbZero);
}

// Blanks count as empty. An empty FIRST with SKIP unchecked is not this case, so its text goes to
// the parser like any other.
bool TqvQueryPropsFbForm::SkipAlone() const {
    return cbSkip->isChecked() && eFirst->text().trimmed().isEmpty();
}

void TqvQueryPropsFbForm::CheckCanClose() {
    TqvQBPropertiesForm::CheckCanClose();
    // With FIRST unchecked the SKIP text is not parsed either, since saving then removes the whole
    // clause.
    if (!cbFirst->isChecked())
        return;
    if (!SkipAlone())
        ParseFirstSkipText(SQLContext(), kFirstClause, eFirst->text());
    if (cbSkip->isChecked())
        ParseFirstSkipText(SQLContext(), kSkipClause, eSkip->text());
}

void TqvQueryPropsFbForm::SaveProps() {
    TqvQBPropertiesForm::SaveProps();
    if (q == nullptr)
        return;
    if (e != nullptr)
        SaveFirstSkip();
    qvSaveSelectMode(*q, rbDistinct, rbAll);
}

void TqvQueryPropsFbForm::SaveFirstSkip() {
    if (!cbFirst->isChecked()) {
        // One clause node holds both values, so this removes SKIP along with FIRST.
        e->SetFirst(nullptr);
        return;
    }
    // An existing clause node is kept and only its values are replaced.
    if (e->First() == nullptr)
        e->SetFirst(TSQLSubQueryFirstSkipClause::Create(SQLContext()));
    // For an empty FIRST and a SKIP of 10, the count becomes null and the skip 10, which
    // LoadFirstSkip reads back as the same two texts.
    e->First()->SetCount(
        SkipAlone() ? nullptr : ParseFirstSkipText(SQLContext(), kFirstClause, eFirst->text()));
    e->First()->SetSkip(cbSkip->isChecked()
                            ? ParseFirstSkipText(SQLContext(), kSkipClause, eSkip->text())
                            : nullptr);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_firebird_query_props_form.cpp"
