/*
 * Edits the select mode and the FETCH FIRST clause of one union part in a fixed-size dialog.
 * Loading finds the part's syntax tree from the edited object and fills the controls from it. The
 * count is checked before closing and parsed again on saving, when the clause is created, updated
 * or removed. All of this works on the tree pointer that LoadProps stores, so loading must come
 * before saving.
 */
#include "widgets/dialects/db2/db2_query_props_form.h"

#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/query_props_form.h"
#include "widgets/dialogs/query_props_messages.h"
#include "widgets/dialogs/query_props_row_count.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The panel heights add up to the fixed client height: 101 + 52 + 34 = 187, so a changed panel
// height also changes the window.
constexpr int kDb2ClientWidth = 362;
constexpr int kDb2SelectTypeHeight = 101;
constexpr int kDb2FetchFirstHeight = 52;
constexpr int kDb2ButtonsHeight = 34;
constexpr int kDb2CountEditWidth = 53;

// FETCH FIRST ROW ONLY keeps one row: the box shows that count.
const QString kDb2OneRow = QStringLiteral("1");

} // namespace

TqvQueryPropsDb2Form::TqvQueryPropsDb2Form(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(qvNewSelectTypePanel(kDb2SelectTypeHeight, this, rbNone, rbDistinct, rbAll));
    layout->addWidget(NewFetchFirstPanel());
    ButtonsPanel()->setFixedHeight(kDb2ButtonsHeight);
    layout->addWidget(ButtonsPanel());
    setFixedSize(kDb2ClientWidth, kDb2SelectTypeHeight + kDb2FetchFirstHeight + kDb2ButtonsHeight);
    // Comes last because the caption callback uses the radio button and the dialog buttons set up
    // above.
    StartLocalizing({}, TNotifyEvent(this, &TqvQueryPropsDb2Form::LocalizeCaptions));
}

QWidget* TqvQueryPropsDb2Form::NewFetchFirstPanel() {
    QWidget* pTop = qvNewQueryPropsPanel(QStringLiteral("pTop"), kDb2FetchFirstHeight, this);
    auto* group = new QGroupBox(pTop);
    group->setObjectName(QStringLiteral("GroupBox1"));
    auto* row = new QHBoxLayout(group);
    cbFirst =
        new TqvDialogCheckBox(QStringLiteral("cbFirst"), QStringLiteral("FETCH FIRST"), group);
    eFirst = qvNewQueryPropsEdit(QStringLiteral("eFirst"), kDb2CountEditWidth, group);
    row->addWidget(cbFirst);
    row->addWidget(eFirst);
    row->addStretch(1);
    pTop->layout()->addWidget(group);
    // The signal fires on setChecked() too, but not when the state stays the same.
    connect(cbFirst, &QCheckBox::toggled, this, [this] { cbFirstClick(); });
    return pTop;
}

void TqvQueryPropsDb2Form::LocalizeCaptions(TqvObject*) {
    qvLocalizeQueryPropsCaptions(this, rbNone, OkButton(), CancelButton());
}

void TqvQueryPropsDb2Form::cbFirstClick() {
    eFirst->setEnabled(cbFirst->isChecked());
}

void TqvQueryPropsDb2Form::LoadProps() {
    TqvQBPropertiesForm::LoadProps();
    // Both pointers end up null when the object is not a union part; the code below and SaveProps
    // allow for that.
    usq = dynamic_cast<TqvUnionSubQuery*>(obj);
    q = usq ? usq->UnionSubQueryAST() : nullptr;
    qvLoadSelectMode(q, rbNone, rbDistinct, rbAll);
    const TSQLFetchFirstClause* fetch = q ? q->FetchFirst() : nullptr;
    cbFirst->setChecked(fetch != nullptr);
    // A clause without a count is shown as 1. With no clause the edit's text is left alone.
    if (fetch != nullptr)
        eFirst->setText(fetch->Count()
                            ? fetch->Count()->SimpleSQL(SQLContext()->SQLBuilderExpression())
                            : kDb2OneRow);
    // Called directly because a box that was unchecked and stays so sends no signal, and the
    // edit's enabled state would not be set.
    cbFirstClick();
}

void TqvQueryPropsDb2Form::CheckCanClose() {
    TqvQBPropertiesForm::CheckCanClose();
    // The text of a disabled edit is not checked, so a leftover value there cannot keep the dialog
    // open.
    if (cbFirst->isChecked())
        qvCheckRowCountText(SQLContext(), eFirst->text(), TqvRowCountText::WholeNumber);
}

void TqvQueryPropsDb2Form::SaveProps() {
    TqvQBPropertiesForm::SaveProps();
    if (q == nullptr)
        return;
    // Runs before the select mode is saved, because it can throw: a count that fails to parse then
    // leaves the mode unchanged.
    SaveFetchFirst();
    qvSaveSelectMode(*q, rbDistinct, rbAll);
}

// An existing clause keeps its other settings and takes the new count.
void TqvQueryPropsDb2Form::SaveFetchFirst() {
    if (!cbFirst->isChecked()) {
        // Setting null removes the clause from the statement.
        q->SetFetchFirst(nullptr);
        return;
    }
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> count =
        SQLContext()->ParseExpression(eFirst->text(), &errors);
    // Thrown before the clause is created or changed, with the parser's messages one to a line.
    if (!count)
        throw EqvException(errors.join(QLatin1Char('\n')));
    if (q->FetchFirst() == nullptr)
        q->SetFetchFirst(TSQLFetchFirstClause::Create(SQLContext()));
    q->FetchFirst()->SetCount(std::move(count));
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_db2_query_props_form.cpp"
