/*
 * Builds the dialog for the set quantifier of one Oracle union part and moves the choice between
 * its buttons and the syntax tree. The constructor stacks the quantifier panel over the shared
 * buttons panel and registers the method that sets the captions. LoadProps finds the part's select
 * expression and keeps it in q, and SaveProps writes through that same pointer, so a successful
 * load has to come before a save.
 */
#include "widgets/dialects/oracle/oracle_query_props_form.h"

#include "core/sql/ast/statements/select_statement.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/query_props_form.h"
#include "widgets/dialogs/query_props_messages.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace {

constexpr int kOracleFormWidth = 352;
constexpr int kOracleSelectTypeHeight = 125;
constexpr int kOracleButtonsHeight = 34;
constexpr int kOraclePanelBorder = 4;

} // namespace

TqvQueryPropsOracleForm::TqvQueryPropsOracleForm(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Needs the layout created above, because the panel adds itself through layout().
    BuildSelectTypePanel();
    layout->addStretch(1);
    ButtonsPanel()->setFixedHeight(kOracleButtonsHeight);
    layout->addWidget(ButtonsPanel());
    resize(kOracleFormWidth, height());
    StartLocalizing({}, TNotifyEvent(this, &TqvQueryPropsOracleForm::LocalizerLocalize));
}

void TqvQueryPropsOracleForm::BuildSelectTypePanel() {
    pSelectType = new QWidget(this);
    pSelectType->setObjectName(QStringLiteral("pSelectType"));
    pSelectType->setFixedHeight(kOracleSelectTypeHeight);
    layout()->addWidget(pSelectType);
    auto* outer = new QVBoxLayout(pSelectType);
    outer->setContentsMargins(kOraclePanelBorder, kOraclePanelBorder, kOraclePanelBorder,
                              kOraclePanelBorder);
    auto* group = new QGroupBox(QStringLiteral("SELECT"), pSelectType);
    group->setObjectName(QStringLiteral("gbSelectType"));
    new QVBoxLayout(group);
    outer->addWidget(group);
    qvAddSelectModeButtons(group, rbNone, rbDistinct, rbAll);
    rbUnique = qvAddRadioButton(group, QStringLiteral("rbUnique"), QStringLiteral("UNIQUE"));
}

void TqvQueryPropsOracleForm::LocalizerLocalize(TqvObject*) {
    setWindowTitle(qvAstMessage(kqvQBQueryPropsCaption));
    rbNone->setText(qvAstMessage(kqvQBQueryPropsSetQuentifierDefault));
    OkButton()->setText(qvAstMessage(kqvQBButtonOk));
    CancelButton()->setText(qvAstMessage(kqvQBButtonCancel));
}

void TqvQueryPropsOracleForm::LoadProps() {
    TqvQBPropertiesForm::LoadProps();
    usq = dynamic_cast<TqvUnionSubQuery*>(obj);
    q = usq ? usq->UnionSubQueryAST() : nullptr;
    // Stopping here is what lets SaveProps dereference q without a test.
    if (q == nullptr)
        throw EqvException(QStringLiteral("The Oracle query properties edit a union part"));
    qvLoadSelectMode(q, rbNone, rbDistinct, rbAll, rbUnique);
    // The width stays as it is; the height becomes 125 + 34 = 159, just the quantifier panel and
    // the buttons.
    resize(width(), kOracleSelectTypeHeight + kOracleButtonsHeight);
}

void TqvQueryPropsOracleForm::SaveProps() {
    TqvQBPropertiesForm::SaveProps();
    // rbNone is not passed: Default is the case where none of these three is checked.
    qvSaveSelectMode(*q, rbDistinct, rbAll, rbUnique);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_oracle_query_props_form.cpp"
