/*
 * Builds the SQLite query dialog and moves values between its controls and the syntax tree.
 * LoadProps walks from the edited object to two targets, the union part's select expression and
 * the extender of the sub-query around it, and keeps both as raw pointers that SaveProps writes
 * through later. The limit texts go through ParseLimitText twice: in CheckCanClose to refuse bad
 * input, and in SaveLimit to get the nodes that are stored. cbLimitClick and cbOffsetClick derive
 * from the two check boxes which controls are enabled.
 */
#include "widgets/dialects/sqlite/sqlite_query_props_form.h"

#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "dialects/sqlite/sqlite_nodes.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/query_props_form.h"
#include "widgets/dialogs/query_props_messages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kSQLiteFormWidth = 362;
constexpr int kSQLitePanelBorder = 4;

QWidget* NewPanel(const QString& AName, QWidget* AParent) {
    auto* panel = new QWidget(AParent);
    panel->setObjectName(AName);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(kSQLitePanelBorder, kSQLitePanelBorder, kSQLitePanelBorder,
                               kSQLitePanelBorder);
    return panel;
}

// The edit starts at "0", so a clause switched on for a query without a limit already has a text.
QLineEdit* NewLimitEdit(const QString& AName, QWidget* AParent) {
    auto* edit = new QLineEdit(QStringLiteral("0"), AParent);
    edit->setObjectName(AName);
    return edit;
}

// The text as the context writes the node; empty without one.
QString NodeText(TqvBaseSQLContext* AContext, TastNode* ANode) {
    return ANode ? ANode->SimpleSQL(AContext->SQLBuilderExpression()) : QString();
}

// The parse of a limit text; raises with a message for the user when it does not parse.
std::unique_ptr<TSQLExpressionItem> ParseLimitText(TqvBaseSQLContext* AContext,
                                                   const QString& AClause, const QString& AText) {
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> value = AContext->ParseExpression(AText, &errors);
    // The three-string arg() fills all places in one pass, so a "%3" typed by the user stays as
    // typed and is not replaced by the error list.
    if (!value)
        throw EqvException(QStringLiteral("%1 \"%2\" is not a valid expression. %3")
                               .arg(AClause, AText, errors.join(QLatin1Char(' '))));
    return value;
}

const QString kLimitClause = QStringLiteral("LIMIT");
const QString kOffsetClause = QStringLiteral("OFFSET");

} // namespace

TqvQueryPropsSQLiteForm::TqvQueryPropsSQLiteForm(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(NewSelectTypePanel());
    layout->addWidget(NewLimitPanel());
    layout->addStretch(1);
    layout->addWidget(ButtonsPanel());
    setMinimumWidth(kSQLiteFormWidth);
    // Comes after the panels because LocalizerLocalize writes to rbNone, which is null until
    // NewSelectTypePanel has run.
    StartLocalizing({}, TNotifyEvent(this, &TqvQueryPropsSQLiteForm::LocalizerLocalize));
}

QWidget* TqvQueryPropsSQLiteForm::NewSelectTypePanel() {
    QWidget* pSelectType = NewPanel(QStringLiteral("pSelectType"), this);
    auto* group = new QGroupBox(QStringLiteral("SELECT"), pSelectType);
    group->setObjectName(QStringLiteral("gbSelectType"));
    new QVBoxLayout(group);
    qvAddSelectModeButtons(group, rbNone, rbDistinct, rbAll);
    pSelectType->layout()->addWidget(group);
    return pSelectType;
}

QWidget* TqvQueryPropsSQLiteForm::NewLimitPanel() {
    QWidget* pTop = NewPanel(QStringLiteral("pTop"), this);
    auto* group = new QGroupBox(pTop);
    group->setObjectName(QStringLiteral("GroupBox4"));
    auto* grid = new QGridLayout(group);
    cbLimit = new TqvDialogCheckBox(QStringLiteral("cbLimit"), QStringLiteral("LIMIT"), group);
    eLimit = NewLimitEdit(QStringLiteral("eLimit"), group);
    cbOffset = new TqvDialogCheckBox(QStringLiteral("cbOffset"), QStringLiteral("OFFSET"), group);
    eOffset = NewLimitEdit(QStringLiteral("eOffset"), group);
    grid->addWidget(cbLimit, 0, 0);
    grid->addWidget(eLimit, 0, 1);
    grid->addWidget(cbOffset, 0, 2);
    grid->addWidget(eOffset, 0, 3);
    pTop->layout()->addWidget(group);
    // Each call links one pair, so the chain depends on this order: Tab goes from the OFFSET edit
    // to its box, then to the LIMIT edit and the LIMIT box.
    setTabOrder(eOffset, cbOffset);
    setTabOrder(cbOffset, eLimit);
    setTabOrder(eLimit, cbLimit);
    // clicked is emitted for the user's clicks but not for setChecked, so code that sets the boxes
    // has to call cbLimitClick itself, as LoadProps does.
    connect(cbLimit, &QCheckBox::clicked, this, [this] { cbLimitClick(); });
    connect(cbOffset, &QCheckBox::clicked, this, [this] { cbOffsetClick(); });
    return pTop;
}

void TqvQueryPropsSQLiteForm::LocalizerLocalize(TqvObject*) {
    setWindowTitle(qvAstMessage(kqvQBQueryPropsCaption));
    rbNone->setText(qvAstMessage(kqvQBQueryPropsSetQuentifierDefault));
    OkButton()->setText(qvAstMessage(kqvQBButtonOk));
    CancelButton()->setText(qvAstMessage(kqvQBButtonCancel));
}

void TqvQueryPropsSQLiteForm::cbLimitClick() {
    eLimit->setEnabled(cbLimit->isChecked());
    cbOffset->setEnabled(cbLimit->isChecked());
    // The OFFSET edit depends on both boxes, so it is worked out again here. With LIMIT switched
    // off, a checked OFFSET keeps its mark but its edit is disabled; switching LIMIT on again
    // brings the edit back.
    cbOffsetClick();
}

void TqvQueryPropsSQLiteForm::cbOffsetClick() {
    eOffset->setEnabled(cbLimit->isChecked() && cbOffset->isChecked());
}

void TqvQueryPropsSQLiteForm::LoadProps() {
    TqvQBPropertiesForm::LoadProps();
    // Every step below tolerates a null from the one before, so an object that is no union part
    // ends with null targets, and SaveProps then writes nothing.
    usq = dynamic_cast<TqvUnionSubQuery*>(obj);
    _usq = usq ? usq->UnionSubQueryAST() : nullptr;
    sq = usq ? usq->RootQuery() : nullptr;
    _sq = sq ? sq->SubQueryAST() : nullptr;
    e = _sq ? qvAstCast<TSQLtSubSelectStatementExtender>(_sq->Extender()) : nullptr;
    qvLoadSelectMode(_usq, rbNone, rbDistinct, rbAll);
    LoadLimit();
    cbLimitClick();
    adjustSize();
}

void TqvQueryPropsSQLiteForm::LoadLimit() {
    TSQLLimit* limit = e ? e->Limit() : nullptr;
    cbLimit->setChecked(limit != nullptr);
    // Cleared before the early return, so that a query without a limit does not keep a mark from
    // an earlier load.
    cbOffset->setChecked(false);
    if (limit == nullptr)
        return;
    if (limit->Limit())
        eLimit->setText(NodeText(SQLContext(), limit->Limit()));
    // The class of the node tells whether there is an offset: LIMIT 10 OFFSET 5 gives "10" and "5"
    // with both boxes checked, while a plain LIMIT 10 leaves OFFSET unchecked and its edit empty.
    if (auto* withOffset = qvAstCast<TSQLOffsetLimit>(limit)) {
        cbOffset->setChecked(true);
        if (withOffset->Offset())
            eOffset->setText(NodeText(SQLContext(), withOffset->Offset()));
    } else {
        eOffset->clear();
    }
}

void TqvQueryPropsSQLiteForm::CheckCanClose() {
    TqvQBPropertiesForm::CheckCanClose();
    if (!cbLimit->isChecked())
        return;
    // The parsed node is dropped at once; the call matters for its exception. The OFFSET text is
    // parsed only when both boxes are checked, so text left in a switched-off edit cannot block
    // closing.
    ParseLimitText(SQLContext(), kLimitClause, eLimit->text());
    if (cbOffset->isChecked())
        ParseLimitText(SQLContext(), kOffsetClause, eOffset->text());
}

void TqvQueryPropsSQLiteForm::SaveProps() {
    if (e != nullptr)
        SaveLimit();
    if (_usq != nullptr)
        qvSaveSelectMode(*_usq, rbDistinct, rbAll);
}

void TqvQueryPropsSQLiteForm::SaveLimit() {
    if (!cbLimit->isChecked()) {
        e->SetLimit(nullptr);
        return;
    }
    // The node class must match the wanted form. If OFFSET is checked on a plain LIMIT 10, the
    // cast to TSQLLimitOffset gives null, the old node is dropped and a TSQLLimitOffset is
    // created; if the form already matches, the node stays and just its values are replaced.
    const bool withOffset = cbOffset->isChecked();
    // LIMIT m, n is rewritten as LIMIT n OFFSET m.
    const bool sameForm = withOffset ? qvAstCast<TSQLLimitOffset>(e->Limit()) != nullptr
                                     : qvAstCast<TSQLOffsetLimit>(e->Limit()) == nullptr;
    if (!sameForm)
        e->SetLimit(nullptr);
    if (e->Limit() == nullptr)
        e->SetLimit(withOffset ? std::unique_ptr<TSQLLimit>(TSQLLimitOffset::Create(SQLContext()))
                               : TSQLLimit::Create(SQLContext()));
    e->Limit()->SetLimit(ParseLimitText(SQLContext(), kLimitClause, eLimit->text()));
    // The cast needs no check: with an offset wanted, the steps above leave a TSQLLimitOffset
    // here, either kept or newly created.
    if (withOffset)
        static_cast<TSQLOffsetLimit*>(e->Limit())
            ->SetOffset(ParseLimitText(SQLContext(), kOffsetClause, eOffset->text()));
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_sqlite_query_props_form.cpp"
