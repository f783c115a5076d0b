/*
 * Shows and edits the select mode, LIMIT, OFFSET and INTO clause of one PostgreSQL SELECT. The
 * constructor stacks three fixed-height panels over the buttons, and toggling a check box enables
 * or disables the controls that depend on it. LoadProps looks up the syntax tree nodes, keeps
 * plain pointers to them and fills the controls from them. CheckCanClose parses the texts only to
 * raise an error for bad input, and SaveProps parses them again and changes the nodes LoadProps
 * found, so it depends on a load before it.
 */
#include "widgets/dialects/postgresql/postgresql_query_props_form.h"

#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "dialects/postgresql/postgresql_nodes.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/dialog_controls.h"
#include "widgets/dialogs/query_props_form.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kPgFormWidth = 362;
constexpr int kPgSelectTypeHeight = 101;
constexpr int kPgTopHeight = 52;
constexpr int kPgIntoHeight = 75;
constexpr int kPgButtonsHeight = 34;
constexpr int kPgBorder = 4;

// AParent must have its layout already, which is why the constructor creates one before it builds
// a panel. The order of the Build calls is the order of the panels from top to bottom.
QWidget* NewPgPanel(const QString& AName, int AHeight, QWidget* AParent) {
    auto* panel = new QWidget(AParent);
    panel->setObjectName(AName);
    panel->setFixedHeight(AHeight);
    AParent->layout()->addWidget(panel);
    return panel;
}

// A group box filling APanel, with a layout of the given kind.
template <class TLayout>
QGroupBox* NewPgGroup(const QString& AName, const QString& ACaption, QWidget* APanel) {
    // The border is taken from the panel's fixed height: the limits panel is 52 high, which leaves
    // 52 - 2 * 4 = 44 for its group box.
    auto* outer = new QVBoxLayout(APanel);
    outer->setContentsMargins(kPgBorder, kPgBorder, kPgBorder, kPgBorder);
    auto* group = new QGroupBox(ACaption, APanel);
    group->setObjectName(AName);
    // The layout installs itself on the group, and callers reach it later through group->layout().
    new TLayout(group);
    outer->addWidget(group);
    return group;
}

QLineEdit* NewPgEdit(const QString& AName, const QString& AText, QWidget* AGroup) {
    auto* edit = new QLineEdit(AText, AGroup);
    edit->setObjectName(AName);
    AGroup->layout()->addWidget(edit);
    return edit;
}

// Renders a node as SQL text with the context's expression builder. ANode is dereferenced at once,
// so callers test it for null first.
QString PgNodeSql(TastNode* ANode, TqvBaseSQLContext* AContext) {
    return ANode->SimpleSQL(AContext->SQLBuilderExpression());
}

} // namespace

TqvQueryPropsPgForm::TqvQueryPropsPgForm(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildSelectTypePanel();
    BuildLimitsPanel();
    BuildIntoPanel();
    ButtonsPanel()->setFixedHeight(kPgButtonsHeight);
    layout->addWidget(ButtonsPanel());
    // 101 + 52 + 75 + 34 = 262 high, with the INTO panel counted in; LoadProps sets the final size
    // once it knows whether that panel is shown.
    resize(kPgFormWidth, kPgSelectTypeHeight + kPgTopHeight + kPgIntoHeight + kPgButtonsHeight);
    StartLocalizing({}, TNotifyEvent(this, &TqvQueryPropsPgForm::LocalizeCaptions));
}

void TqvQueryPropsPgForm::BuildSelectTypePanel() {
    pSelectType = NewPgPanel(QStringLiteral("pSelectType"), kPgSelectTypeHeight, this);
    QGroupBox* group = NewPgGroup<QVBoxLayout>(QStringLiteral("gbSelectType"),
                                               QStringLiteral("SELECT Type"), pSelectType);
    qvAddSelectModeButtons(group, rbNone, rbDistinct, rbAll);
}

void TqvQueryPropsPgForm::BuildLimitsPanel() {
    pTop = NewPgPanel(QStringLiteral("pTop"), kPgTopHeight, this);
    QGroupBox* group = NewPgGroup<QHBoxLayout>(QStringLiteral("GroupBox4"), QString(), pTop);
    cbLimit = new TqvDialogCheckBox(QStringLiteral("cbLimit"), QStringLiteral("LIMIT"), group);
    group->layout()->addWidget(cbLimit);
    eLimit = NewPgEdit(QStringLiteral("eLimit"), QStringLiteral("0"), group);
    cbOffset = new TqvDialogCheckBox(QStringLiteral("cbOffset"), QStringLiteral("OFFSET"), group);
    group->layout()->addWidget(cbOffset);
    eOffset = NewPgEdit(QStringLiteral("eOffset"), QStringLiteral("0"), group);
    // toggled also fires when LoadProps changes a check in code, so the edits follow loading as
    // well as clicks.
    connect(cbLimit, &QCheckBox::toggled, this, [this] { cbLimitClick(); });
    connect(cbOffset, &QCheckBox::toggled, this, [this] { cbOffsetClick(); });
}

void TqvQueryPropsPgForm::BuildIntoPanel() {
    pInto = NewPgPanel(QStringLiteral("pInto"), kPgIntoHeight, this);
    QGroupBox* group = NewPgGroup<QHBoxLayout>(QStringLiteral("gbIntoClause"), QString(), pInto);
    checkIntoClause =
        new TqvDialogCheckBox(QStringLiteral("checkIntoClause"), QStringLiteral("INTO"), group);
    group->layout()->addWidget(checkIntoClause);
    checkTemporary =
        new TqvDialogCheckBox(QStringLiteral("checkTemporary"), QStringLiteral("TEMPORARY"), group);
    group->layout()->addWidget(checkTemporary);
    lblTable = new TqvDialogLabel(QStringLiteral("lblTable"), QStringLiteral("TABLE"), group);
    group->layout()->addWidget(lblTable);
    editTableName = NewPgEdit(QStringLiteral("editTableName"), QString(), group);
    connect(checkIntoClause, &QCheckBox::toggled, this, [this] { checkIntoClauseClick(); });
}

// Sets only the texts that depend on the language; SQL keywords such as LIMIT and TEMPORARY keep
// the captions given when the controls were built.
void TqvQueryPropsPgForm::LocalizeCaptions(TqvObject*) {
    setWindowTitle(qvAstMessage(kqvQBQueryPropsCaption));
    rbNone->setText(qvAstMessage(kqvQBQueryPropsSetQuentifierDefault));
    OkButton()->setText(qvAstMessage(kqvQBButtonOk));
    CancelButton()->setText(qvAstMessage(kqvQBButtonCancel));
}

void TqvQueryPropsPgForm::cbLimitClick() {
    eLimit->setEnabled(cbLimit->isChecked());
}

void TqvQueryPropsPgForm::cbOffsetClick() {
    eOffset->setEnabled(cbOffset->isChecked());
}

void TqvQueryPropsPgForm::checkIntoClauseClick() {
    const bool into = checkIntoClause->isChecked();
    checkTemporary->setEnabled(into);
    editTableName->setEnabled(into);
    lblTable->setEnabled(into);
}

// The clauses live in two places: INTO in the extender of the select expression (usqe), LIMIT and
// OFFSET in the extender of the root query's statement (e). Either pointer is null when its owner
// is absent, and SaveProps then skips that part.
void TqvQueryPropsPgForm::LoadProps() {
    TqvQBPropertiesForm::LoadProps();
    usq = dynamic_cast<TqvUnionSubQuery*>(obj);
    _usq = usq ? usq->UnionSubQueryAST() : nullptr;
    usqe = _usq ? _usq->ExtenderAs<TPgSQLSubQuerySelectExpressionExtender>() : nullptr;
    TSQLSubSelectStatement* statement =
        usq && usq->RootQuery() ? usq->RootQuery()->SubQueryAST() : nullptr;
    e = statement ? statement->ExtenderAs<TPgSQLSubSelectStatementExtender>() : nullptr;

    qvLoadSelectMode(_usq, rbNone, rbDistinct, rbAll);

    TSQLLimit* limit = e ? e->Limit() : nullptr;
    // A query without a LIMIT only clears the check, and the edit keeps the text it had, which is
    // "0" in a new dialog.
    cbLimit->setChecked(limit != nullptr);
    if (limit && limit->Limit())
        eLimit->setText(PgNodeSql(limit->Limit(), SQLContext()));
    // Called directly because setChecked emits nothing when the state does not change: in a new
    // dialog without a LIMIT the box stays unchecked, and its edit would otherwise remain enabled.
    cbLimitClick();
    TSQLOffset* offset = e ? e->Offset() : nullptr;
    cbOffset->setChecked(offset != nullptr);
    if (offset && offset->Offset())
        eOffset->setText(PgNodeSql(offset->Offset(), SQLContext()));
    cbOffsetClick();

    LoadIntoClause();
    // isVisibleTo asks whether the panel would show along with the dialog. Plain isVisible is
    // false for every child until the dialog itself is on screen, which would drop the INTO height
    // too early. The result is 52 + 101 + 34 = 187 without the panel and 262 with it.
    const int height = kPgTopHeight + kPgSelectTypeHeight + kPgButtonsHeight +
                       (pInto->isVisibleTo(this) ? kPgIntoHeight : 0);
    setFixedSize(kPgFormWidth, height);
}

void TqvQueryPropsPgForm::LoadIntoClause() {
    const TqvBaseSyntaxProvider* provider = SQLContext() ? SQLContext()->SyntaxProvider() : nullptr;
    // The hidden panel needs no filling, and LoadProps reads its visibility afterwards to choose
    // the height, so this has to be settled before the size is computed.
    if (provider != nullptr && provider->DenyIntoClause()) {
        pInto->setVisible(false);
        return;
    }
    pInto->setVisible(true);
    const TPgSQLSelectIntoClause* into = usqe ? usqe->IntoClause() : nullptr;
    checkIntoClause->setChecked(into != nullptr);
    checkTemporary->setChecked(into != nullptr && into->Temporary);
    // Clears the name when there is no clause or no table in it, so no text from an earlier load
    // remains.
    editTableName->setText(into && into->TableName() ? PgNodeSql(into->TableName(), SQLContext())
                                                     : QString());
    // Brings TEMPORARY, the label and the name edit in line with the check, even if setChecked
    // above changed nothing and so sent no signal.
    checkIntoClauseClick();
}

std::unique_ptr<TSQLExpressionItem> TqvQueryPropsPgForm::ParsedLimit(const QLineEdit* AEdit) const {
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> expression =
        SQLContext()->ParseExpression(AEdit->text(), &errors);
    // The parser's messages are joined one to a line; if it gave none, the message quotes the text
    // itself, so the user never gets an empty error.
    if (!expression)
        throw EqvException(errors.isEmpty() ? QStringLiteral("Invalid expression: ") + AEdit->text()
                                            : errors.join(QLatin1Char('\n')));
    return expression;
}

// The parsed results are thrown away, since only the exception matters here. Unchecked options are
// not parsed: bad text left in a disabled edit does not keep the dialog from closing.
void TqvQueryPropsPgForm::CheckCanClose() {
    TqvQBPropertiesForm::CheckCanClose();
    if (cbLimit->isChecked())
        ParsedLimit(eLimit);
    if (cbOffset->isChecked())
        ParsedLimit(eOffset);
    if (checkIntoClause->isChecked() &&
        !SQLContext()->ParseQualifiedNameQuoteIfNeed(editTableName->text()))
        throw EqvException(QStringLiteral("INTO TABLE: ") + qvAstMessage(kqvQBBadObjectName));
}

// Writes each clause back through the pointers LoadProps stored. A checked box creates or updates
// its clause, an unchecked one removes it by setting null.
void TqvQueryPropsPgForm::SaveProps() {
    TqvQBPropertiesForm::SaveProps();
    if (e != nullptr) {
        if (cbLimit->isChecked()) {
            // An existing LIMIT node is kept and only its expression is replaced; a new node is
            // made just when there was none. OFFSET below works the same way.
            if (!e->Limit())
                e->SetLimit(TSQLLimit::Create(SQLContext()));
            e->Limit()->SetLimit(ParsedLimit(eLimit));
        } else {
            e->SetLimit(nullptr);
        }
        if (cbOffset->isChecked()) {
            if (!e->Offset())
                e->SetOffset(TSQLOffset::Create(SQLContext()));
            e->Offset()->SetOffset(ParsedLimit(eOffset));
        } else {
            e->SetOffset(nullptr);
        }
    }
    // A DISTINCT ON list belongs to the old mode's extender and goes with it.
    if (_usq != nullptr)
        qvSaveSelectMode(*_usq, rbDistinct, rbAll);
    if (usqe != nullptr) {
        if (checkIntoClause->isChecked()) {
            // Unlike LIMIT, the INTO clause is built anew on every save. It is filled in
            // completely before the move, after which the local pointer is null and must not be
            // used.
            std::unique_ptr<TPgSQLSelectIntoClause> into =
                TPgSQLSelectIntoClause::Create(SQLContext());
            into->Temporary = checkTemporary->isChecked();
            into->SetTableName(SQLContext()->ParseQualifiedNameQuoteIfNeed(editTableName->text()));
            usqe->SetIntoClause(std::move(into));
        } else {
            usqe->SetIntoClause(nullptr);
        }
    }
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_postgresql_query_props_form.cpp"
