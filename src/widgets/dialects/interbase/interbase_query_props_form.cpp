#include "widgets/dialects/interbase/interbase_query_props_form.h"

#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "dialects/interbase/interbase_nodes_extenders.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/dialog_controls.h"
#include "widgets/dialogs/query_props_form.h"
#include "widgets/dialogs/query_props_row_count.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kIbClientWidth = 398;
constexpr int kIbSelectTypeHeight = 101;
constexpr int kIbRowsHeight = 124;
constexpr int kIbButtonsHeight = 34;
constexpr int kIbValueEditWidth = 53;
// The choices between ROWS and PERCENT stand indented under the box that enables them.
constexpr int kIbChoiceIndent = 18;

// The grid of the ROWS group: the box and WITH TIES span it; each range row holds the
// choice, its first value, the box of the second value and that value.
enum TIbRowsColumn { rcIndent, rcChoice, rcFirst, rcSecondBox, rcSecond, rcRest, rcCount };
enum TIbRowsRow { rrRows, rrRange, rrPercent, rrWithTies };

// The first value of a clause that has none: ROWS alone keeps one row, PERCENT alone every
// row.
const QString kIbOneRow = QStringLiteral("1");
const QString kIbAllRows = QStringLiteral("100");

} // namespace

TqvQueryPropsIbForm::TqvQueryPropsIbForm(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pSelectType = qvNewSelectTypePanel(kIbSelectTypeHeight, this, rbNone, rbDistinct, rbAll);
    layout->addWidget(pSelectType);
    layout->addWidget(NewRowsPanel());
    ButtonsPanel()->setFixedHeight(kIbButtonsHeight);
    layout->addWidget(ButtonsPanel());
    setFixedWidth(kIbClientWidth);
    SetRowsTabOrder();
    StartLocalizing({}, TNotifyEvent(this, &TqvQueryPropsIbForm::LocalizerLocalize));
}

QWidget* TqvQueryPropsIbForm::NewRowsPanel() {
    pTop = qvNewQueryPropsPanel(QStringLiteral("pTop"), kIbRowsHeight, this);
    GroupBox1 = new QGroupBox(pTop);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    checkRows =
        new TqvDialogCheckBox(QStringLiteral("checkRows"), QStringLiteral("ROWS"), GroupBox1);
    radioRows =
        new TqvDialogRadioButton(QStringLiteral("radioRows"), QStringLiteral("ROWS"), GroupBox1);
    radioRows->setChecked(true);
    editRows = qvNewQueryPropsEdit(QStringLiteral("editRows"), kIbValueEditWidth, GroupBox1);
    checkTo = new TqvDialogCheckBox(QStringLiteral("checkTo"), QStringLiteral("TO"), GroupBox1);
    editTo = qvNewQueryPropsEdit(QStringLiteral("editTo"), kIbValueEditWidth, GroupBox1);
    radioPercent = new TqvDialogRadioButton(QStringLiteral("radioPercent"),
                                            QStringLiteral("PERCENT"), GroupBox1);
    editPercent = qvNewQueryPropsEdit(QStringLiteral("editPercent"), kIbValueEditWidth, GroupBox1);
    checkBy = new TqvDialogCheckBox(QStringLiteral("checkBy"), QStringLiteral("BY"), GroupBox1);
    editBy = qvNewQueryPropsEdit(QStringLiteral("editBy"), kIbValueEditWidth, GroupBox1);
    checkWithTies = new TqvDialogCheckBox(QStringLiteral("checkWithTies"),
                                          QStringLiteral("WITH TIES"), GroupBox1);
    grid->addWidget(checkRows, rrRows, rcIndent, 1, rcCount);
    AddRowsRange(grid, rrRange, radioRows, editRows, checkTo, editTo);
    AddRowsRange(grid, rrPercent, radioPercent, editPercent, checkBy, editBy);
    grid->addWidget(checkWithTies, rrWithTies, rcIndent, 1, rcCount);
    grid->setColumnMinimumWidth(rcIndent, kIbChoiceIndent);
    grid->setColumnStretch(rcRest, 1);
    pTop->layout()->addWidget(GroupBox1);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(checkRows), static_cast<QAbstractButton*>(checkTo),
          static_cast<QAbstractButton*>(radioRows), static_cast<QAbstractButton*>(radioPercent),
          static_cast<QAbstractButton*>(checkBy)})
        connect(button, &QAbstractButton::toggled, this, [this] { checkRowsClick(); });
    return pTop;
}

void TqvQueryPropsIbForm::AddRowsRange(QGridLayout* AGrid, int ARow, TqvDialogRadioButton* AChoice,
                                       QLineEdit* AFirst, TqvDialogCheckBox* ASecondBox,
                                       QLineEdit* ASecond) {
    AGrid->addWidget(AChoice, ARow, rcChoice);
    AGrid->addWidget(AFirst, ARow, rcFirst);
    AGrid->addWidget(ASecondBox, ARow, rcSecondBox);
    AGrid->addWidget(ASecond, ARow, rcSecond);
}

// The box, then the ROWS range, then the choices and the PERCENT range, then WITH TIES.
void TqvQueryPropsIbForm::SetRowsTabOrder() {
    QWidget* const order[] = {checkRows,    editRows,    checkTo, editTo, radioRows,
                              radioPercent, editPercent, checkBy, editBy, checkWithTies};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TqvQueryPropsIbForm::LocalizerLocalize(TqvObject*) {
    qvLocalizeQueryPropsCaptions(this, rbNone, OkButton(), CancelButton());
}

void TqvQueryPropsIbForm::checkRowsClick() {
    const bool rows = checkRows->isChecked();
    radioRows->setEnabled(rows);
    editRows->setEnabled(rows && radioRows->isChecked());
    checkTo->setEnabled(editRows->isEnabled());
    editTo->setEnabled(checkTo->isEnabled() && checkTo->isChecked());
    radioPercent->setEnabled(rows);
    editPercent->setEnabled(rows && radioPercent->isChecked());
    checkBy->setEnabled(editPercent->isEnabled());
    editBy->setEnabled(checkBy->isEnabled() && checkBy->isChecked());
    checkWithTies->setEnabled(rows);
}

void TqvQueryPropsIbForm::LoadProps() {
    TqvQBPropertiesForm::LoadProps();
    usq = dynamic_cast<TqvUnionSubQuery*>(obj);
    usqAst = usq ? usq->UnionSubQueryAST() : nullptr;
    sq = usq ? usq->RootQuery() : nullptr;
    sqAst = sq ? sq->SubQueryAST() : nullptr;
    sqEx = sqAst ? sqAst->ExtenderAs<TIBSQLSelectStatementExtender>() : nullptr;
    qvLoadSelectMode(usqAst, rbNone, rbDistinct, rbAll);
    LoadRows();
    checkRowsClick();
    GroupBox1->setEnabled(sqEx != nullptr);
    setFixedHeight(pSelectType->height() + pTop->height() + ButtonsPanel()->height());
}

// Without a clause the edits keep what they show before loading, and ROWS stays chosen.
void TqvQueryPropsIbForm::LoadRows() {
    TSQLSubQueryRowsClause* rows = sqEx ? sqEx->Rows() : nullptr;
    checkRows->setChecked(rows != nullptr);
    if (rows == nullptr)
        return;
    if (rows->Percent)
        LoadRowsRange(*rows, radioPercent, editPercent, kIbAllRows, checkBy, editBy);
    else
        LoadRowsRange(*rows, radioRows, editRows, kIbOneRow, checkTo, editTo);
    checkWithTies->setChecked(rows->WithTies);
}

void TqvQueryPropsIbForm::LoadRowsRange(const TSQLSubQueryRowsClause& ARows,
                                        TqvDialogRadioButton* AChoice, QLineEdit* AFirst,
                                        const QString& AFirstWithout, TqvDialogCheckBox* ASecondBox,
                                        QLineEdit* ASecond) {
    TSQLBuilder* builder = SQLContext()->SQLBuilderExpression();
    AChoice->setChecked(true);
    AFirst->setText(ARows.Count() ? ARows.Count()->SimpleSQL(builder) : AFirstWithout);
    ASecondBox->setChecked(ARows.ToBy() != nullptr);
    ASecond->setText(ARows.ToBy() ? ARows.ToBy()->SimpleSQL(builder) : QString());
}

QLineEdit* TqvQueryPropsIbForm::FirstValueEdit() const {
    return radioPercent->isChecked() ? editPercent : editRows;
}

QLineEdit* TqvQueryPropsIbForm::SecondValueEdit() const {
    if (radioPercent->isChecked())
        return checkBy->isChecked() ? editBy : nullptr;
    return checkTo->isChecked() ? editTo : nullptr;
}

void TqvQueryPropsIbForm::CheckCanClose() {
    TqvQBPropertiesForm::CheckCanClose();
    if (sqEx == nullptr || !checkRows->isChecked())
        return;
    qvCheckRowCountText(SQLContext(), FirstValueEdit()->text(),
                        TqvRowCountText::NumberOrExpression);
    if (const QLineEdit* second = SecondValueEdit())
        qvCheckRowCountText(SQLContext(), second->text(), TqvRowCountText::NumberOrExpression);
}

void TqvQueryPropsIbForm::SaveProps() {
    TqvQBPropertiesForm::SaveProps();
    if (sqEx != nullptr)
        SaveRows();
    if (usqAst != nullptr)
        qvSaveSelectMode(*usqAst, rbDistinct, rbAll);
}

// The values are parsed before the clause changes, so that a value that does not parse
// leaves it as it was. The word between the values (TO or BY) stays as written while the
// clause keeps its form; a clause that turns from ROWS to PERCENT or back, or that is new,
// takes the word the dialog shows: TO with ROWS, BY with PERCENT.
void TqvQueryPropsIbForm::SaveRows() {
    if (!checkRows->isChecked()) {
        sqEx->SetRows(nullptr);
        return;
    }
    std::unique_ptr<TSQLExpressionItem> first = ParsedValue(FirstValueEdit());
    const QLineEdit* secondEdit = SecondValueEdit();
    std::unique_ptr<TSQLExpressionItem> second = secondEdit ? ParsedValue(secondEdit) : nullptr;
    if (sqEx->Rows() == nullptr)
        sqEx->SetRows(TSQLSubQueryRowsClause::Create(SQLContext()));
    TSQLSubQueryRowsClause* rows = sqEx->Rows();
    const bool percent = radioPercent->isChecked();
    if (rows->Percent != percent || second == nullptr)
        rows->ToByWord = TSQLRowsRangeWord::Implied;
    rows->Percent = percent;
    rows->SetCount(std::move(first));
    rows->SetToBy(std::move(second));
    rows->WithTies = checkWithTies->isChecked();
}

std::unique_ptr<TSQLExpressionItem> TqvQueryPropsIbForm::ParsedValue(const QLineEdit* AEdit) const {
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> value =
        SQLContext()->ParseExpression(AEdit->text(), &errors);
    if (!value)
        throw EqvException(errors.join(QLatin1Char('\n')));
    return value;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_interbase_query_props_form.cpp"
