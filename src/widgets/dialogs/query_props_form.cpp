#include "widgets/dialogs/query_props_form.h"

#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "model/union_sub_query.h"
#include "widgets/dialogs/query_props_messages.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kQueryPropsWidth = 352;
constexpr int kSelectTypeBorder = 4;

QRadioButton* NewQuantifierButton(const QString& AName, const QString& ACaption, QWidget* AParent) {
    auto* button = new QRadioButton(ACaption, AParent);
    button->setObjectName(AName);
    AParent->layout()->addWidget(button);
    return button;
}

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
    new QVBoxLayout(group);
    rbNone = NewQuantifierButton(QStringLiteral("rbNone"), QStringLiteral("Default"), group);
    rbDistinct =
        NewQuantifierButton(QStringLiteral("rbDistinct"), QStringLiteral("DISTINCT"), group);
    rbAll = NewQuantifierButton(QStringLiteral("rbAll"), QStringLiteral("ALL"), group);
    selectLayout->addWidget(group);
    layout->addWidget(pSelectType);
    layout->addStretch(1);
    layout->addWidget(ButtonsPanel());
    setMinimumWidth(kQueryPropsWidth);
    StartLocalizing({}, TNotifyEvent(this, &TqvQueryPropsForm::LocalizeCaptions));
}

void TqvQueryPropsForm::LocalizeCaptions(TqvObject*) {
    setWindowTitle(qvAstMessage(kqvQBQueryPropsCaption));
    rbNone->setText(qvAstMessage(kqvQBQueryPropsSetQuentifierDefault));
    OkButton()->setText(qvAstMessage(kqvQBButtonOk));
    CancelButton()->setText(qvAstMessage(kqvQBButtonCancel));
}

void TqvQueryPropsForm::LoadProps() {
    usq = dynamic_cast<TqvUnionSubQuery*>(obj);
    q = usq ? usq->UnionSubQueryAST() : nullptr;
    const TSQLSubQuerySelectMode* mode = q ? q->SelectMode() : nullptr;
    if (dynamic_cast<const TSQLSubQuerySelectModeAll*>(mode))
        rbAll->setChecked(true);
    else if (dynamic_cast<const TSQLSubQuerySelectModeDistinct*>(mode))
        rbDistinct->setChecked(true);
    else
        rbNone->setChecked(true);
    adjustSize();
}

void TqvQueryPropsForm::SaveProps() {
    if (q == nullptr)
        return;
    if (rbDistinct->isChecked())
        q->SetSelectMode(TSQLSubQuerySelectModeDistinct::Create(SQLContext()));
    else if (rbAll->isChecked())
        q->SetSelectMode(TSQLSubQuerySelectModeAll::Create(SQLContext()));
    else
        q->SetSelectMode(nullptr);
}
