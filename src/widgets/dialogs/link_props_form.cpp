/*
 * Shows the two datasources of a link, a check box per side and the join condition, and writes
 * condition and join kind back to the link. The constructor builds the named widgets and starts
 * the localizer; LoadProps fills them and keeps the link and its expression for the other methods.
 * CheckCanClose throws when the typed condition does not parse, while SaveProps stores the text,
 * derives the join kind from the two boxes and then notifies the owning datasource.
 */
#include "widgets/dialogs/link_props_form.h"

#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/statements/join_kinds.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource.h"
#include "model/edit_messages.h"
#include "model/link.h"
#include "platform/runtime/exceptions.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kLinkSideEditWidth = 158;
constexpr int kLinkDialogMinWidth = 358;
constexpr int kLinkDialogMinHeight = 189;

// Each path follows the object names from the form down to the control, so renaming or moving a
// widget needs the same change here.
const QStringList kLinkPropsTexts = {
    QStringLiteral("Caption"),
    QStringLiteral("pButtons.bOk.Caption"),
    QStringLiteral("pButtons.bCancel.Caption"),
    QStringLiteral("pObjects.pLeftObj.lLeftObject.Caption"),
    QStringLiteral("pObjects.pLeftObj.cbAllFromLeft.Caption"),
    QStringLiteral("pObjects.pRightObj.lRightObject.Caption"),
    QStringLiteral("pObjects.pRightObj.cbAllFromRight.Caption"),
    QStringLiteral("pExpression.lJoinExpression.Caption"),
};

} // namespace

TqvLinkPropsForm::TqvLinkPropsForm(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    setWindowTitle(QStringLiteral("Link Properties"));
    setMinimumSize(kLinkDialogMinWidth, kLinkDialogMinHeight);
    auto* layout = new QVBoxLayout(this);
    auto* pObjects = new QWidget(this);
    pObjects->setObjectName(QStringLiteral("pObjects"));
    auto* objectsLayout = new QHBoxLayout(pObjects);
    objectsLayout->setContentsMargins(0, 0, 0, 0);
    // The edit and the check box come back through reference parameters, so eLeftObj and
    // cbAllFromLeft are set by this call.
    pLeftObj = CreateSidePanel(QStringLiteral("pLeftObj"), QStringLiteral("lLeftObject"),
                               QStringLiteral("Left object"), eLeftObj, QStringLiteral("eLeftObj"),
                               cbAllFromLeft, QStringLiteral("cbAllFromLeft"),
                               QStringLiteral("Select All From Left"));
    pRightObj = CreateSidePanel(
        QStringLiteral("pRightObj"), QStringLiteral("lRightObject"), QStringLiteral("Right object"),
        eRightObj, QStringLiteral("eRightObj"), cbAllFromRight, QStringLiteral("cbAllFromRight"),
        QStringLiteral("Select All From Right"));
    // CreateSidePanel makes the panels children of the form; they move under pObjects to match the
    // localizer's paths, before StartLocalizing runs.
    pLeftObj->setParent(pObjects);
    pRightObj->setParent(pObjects);
    objectsLayout->addWidget(pLeftObj, 1);
    objectsLayout->addWidget(pRightObj, 1);
    layout->addWidget(pObjects);
    pExpression = new QWidget(this);
    pExpression->setObjectName(QStringLiteral("pExpression"));
    auto* expressionLayout = new QVBoxLayout(pExpression);
    expressionLayout->setContentsMargins(0, 0, 0, 0);
    expressionLayout->addWidget(new TqvDialogLabel(QStringLiteral("lJoinExpression"),
                                                   QStringLiteral("Join expression"), pExpression));
    eExpression = new QPlainTextEdit(pExpression);
    eExpression->setObjectName(QStringLiteral("eExpression"));
    expressionLayout->addWidget(eExpression);
    // Stays hidden until LoadProps shows it; CheckCanClose skips the condition while it is not
    // visible.
    pExpression->hide();
    layout->addWidget(pExpression, 1);
    layout->addWidget(ButtonsPanel());
    // clicked comes from the user's clicks and not from setChecked, so neither loading the link
    // nor clearing the other box runs the handler again.
    connect(cbAllFromLeft, &QCheckBox::clicked, this,
            [this] { AllFromSideClicked(cbAllFromLeft, cbAllFromRight); });
    connect(cbAllFromRight, &QCheckBox::clicked, this,
            [this] { AllFromSideClicked(cbAllFromRight, cbAllFromLeft); });
    StartLocalizing(kLinkPropsTexts);
}

QWidget* TqvLinkPropsForm::CreateSidePanel(const QString& APanelName, const QString& ALabelName,
                                           const QString& ALabelCaption, QLineEdit*& AEdit,
                                           const QString& AEditName, QCheckBox*& ACheck,
                                           const QString& ACheckName,
                                           const QString& ACheckCaption) {
    auto* panel = new QWidget(this);
    panel->setObjectName(APanelName);
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new TqvDialogLabel(ALabelName, ALabelCaption, panel));
    AEdit = new QLineEdit(panel);
    AEdit->setObjectName(AEditName);
    AEdit->setReadOnly(true);
    AEdit->setBackgroundRole(QPalette::Button);
    AEdit->setMinimumWidth(kLinkSideEditWidth);
    layout->addWidget(AEdit);
    ACheck = new TqvDialogCheckBox(ACheckName, ACheckCaption, panel);
    layout->addWidget(ACheck);
    return panel;
}

// Both l and expr must be set before ShowLinkSides, because CanBeOuter, which it calls, reads
// them.
void TqvLinkPropsForm::LoadProps() {
    l = dynamic_cast<TqvLink*>(obj);
    QV_ASSERT(l != nullptr);
    expr = l->LinkExpression();
    cbAllFromLeft->setEnabled(true);
    cbAllFromRight->setEnabled(true);
    ShowLinkSides();
    pExpression->show();
    if (expr)
        eExpression->setPlainText(expr->SimpleSQL(SQLContext()->SQLBuilderExpression()));
    adjustSize();
    eExpression->setFocus();
}

void TqvLinkPropsForm::ShowLinkSides() {
    left = l->LeftDatasource();
    right = l->RightDatasource();
    // A box is checked when its own side is outer, that is, when that side keeps all its rows.
    cbAllFromLeft->setChecked(l->LeftType() == ltOuter);
    cbAllFromRight->setChecked(l->RightType() == ltOuter);
    eLeftObj->setText(left ? left->DataSourceName() : QString());
    eRightObj->setText(right ? right->DataSourceName() : QString());
    // One answer serves both boxes: they are enabled or disabled together, whatever their check
    // marks are.
    const bool outer = CanBeOuter();
    cbAllFromLeft->setEnabled(outer);
    cbAllFromRight->setEnabled(outer);
}

bool TqvLinkPropsForm::CanBeOuter() const {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // A link in the WHERE clause can be outer only through a join notation of the dialect. Oracle
    // joins accept the link at once; Transact-SQL joins need a single binary comparison, looked
    // for inside brackets too. There "a.id = b.id" qualifies, while "a.id > b.id" or a missing
    // expression does not.
    if (l->Place() == lpWhere) {
        if (provider->IsSupportOracleJoins())
            return true;
        if (!provider->IsSupportTransactSQLJoins() || expr == nullptr)
            return false;
        const TSQLExpressionOperatorBinary* binary = BinaryOperatorWithinBrackets(expr);
        if (binary == nullptr)
            return false;
        const QString op = binary->OperatorName();
        return op == u"=" || op == u"*=" || op == u"=*";
    }
    // For a link outside WHERE, a simple expression is enough; any other one needs a provider that
    // supports the right ANSI join.
    const bool simple = TqvLink::IsSimpleLinkExpression(l->DatasourceOwner(), expr);
    return simple || provider->IsSupportRightANSIJoin();
}

void TqvLinkPropsForm::AllFromSideClicked(QCheckBox* AClicked, QCheckBox* AOther) {
    // Clearing a box leaves the other as it is; only a newly checked one can conflict with it.
    if (!AClicked->isChecked())
        return;
    if (l->Place() == lpWhere || !SQLContext()->SyntaxProvider()->IsSupportFullANSIJoin())
        AOther->setChecked(false);
}

void TqvLinkPropsForm::CheckCanClose() {
    if (!pExpression->isVisible())
        return;
    // The parse here only tests the text; SaveProps passes the text itself to the link. The
    // exception carries the rejected text in its message.
    const QString text = eExpression->toPlainText();
    if (!SQLContext()->ParseLogicalExpression(text, true, false))
        throw EqvException(qvAstMessage(kqvQBBadExpression, {text}));
}

void TqvLinkPropsForm::SaveProps() {
    // Parsed again and fixed up where the link stands, so that its names resolve.
    l->SetLinkExpressionString(eExpression->toPlainText());
    // Inner is the default when no box is checked. The case of both boxes comes first, since
    // either single test would match it too: left and right give FULL, right alone RIGHT, left
    // alone LEFT.
    const TastClassInfo* kind = TSQLJoinKindInner::StaticClassInfo();
    if (cbAllFromLeft->isChecked() && cbAllFromRight->isChecked())
        kind = TSQLJoinKindFull::StaticClassInfo();
    else if (cbAllFromRight->isChecked())
        kind = TSQLJoinKindRight::StaticClassInfo();
    else if (cbAllFromLeft->isChecked())
        kind = TSQLJoinKindLeft::StaticClassInfo();
    l->SetJoinKindClass(kind);
    // Notified last, when the condition and the join kind are both in place; a link without an
    // owner skips it.
    if (TqvDatasourceBase* owner = l->DatasourceOwner())
        owner->NotifySQLUpdated();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_link_props_form.cpp"
