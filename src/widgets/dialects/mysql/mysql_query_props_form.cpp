/*
 * Loads one MySQL union part's properties into three tab pages and writes them back. LoadProps
 * resolves the tree part and its extenders into members and raises unless the part carries the
 * MySQL extender, so the other load and save steps use q and e without testing them. The INTO tab
 * comes and goes with the provider's rules, and SaveInto consults its presence before reading its
 * controls. Limit texts are parsed once in CheckCanClose, which leaves the query alone, and again
 * in SaveLimit, which stores the result.
 */
#include "widgets/dialects/mysql/mysql_query_props_form.h"

#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/limits.h"
#include "core/sql/ast/statements/select_items.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "dialects/mysql/mysql_nodes.h"
#include "dialects/mysql/mysql_strings.h"
#include "dialects/mysql/mysql_syntax_provider.h"
#include "model/edit_messages.h"
#include "model/select_list.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/query_props_form.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr int kMyClientWidth = 467;
constexpr int kMyPagesHeight = 305;
constexpr int kMyButtonsHeight = 34;
// Position between the General and Options pages, used when LoadInto puts a removed page back.
constexpr int kMyIntoPageIndex = 1;
// SQL_CALC_FOUND_ROWS is offered by servers after 4.0.
constexpr int kMyCalcFoundRowsAfterVersion = 40000;

// The form localizer's texts: the page captions and that of the cache option.
const QStringList kMyQueryPropsMYTexts = {
    QStringLiteral("pcMain.tsOptions.Caption"),
    QStringLiteral("pcMain.tsSelectInto.Caption"),
    QStringLiteral("pcMain.tsLock.Caption"),
    QStringLiteral("pcMain.tsLock.GroupBox1.cbCacheOp.Caption"),
};

// The text of a string option for its edit; AUnset when the option is not set.
QString MyStringText(const TastTokenString* AString, const QString& AUnset = QString()) {
    // The token holds the literal as written in SQL; the edit shows its text, and MyNewString
    // turns that back into a literal.
    return AString ? qvMySqlStringText(AString->Token()) : AUnset;
}

// A new string of the edit's text when ABox is checked, else none.
std::unique_ptr<TastTokenString> MyNewString(TqvBaseSQLContext* AContext,
                                             const QAbstractButton* ABox, const QLineEdit* AEdit) {
    // Passing the null result to a setter removes the clause, so an unchecked box drops its text
    // whatever the edit still contains.
    if (!ABox->isChecked())
        return nullptr;
    return TastTokenString::Create(AContext, qvMySqlStringLiteral(AEdit->text()));
}

// The parse of a LIMIT or OFFSET text; raises with the parser's message when it does not
// parse, so that no clause is ever written without its value.
std::unique_ptr<TSQLExpressionItem> MyParseLimitText(TqvBaseSQLContext* AContext,
                                                     const QLineEdit* AEdit) {
    // The parser's messages are collected so that the error can show them below the rejected text.
    // The caller owns the returned expression; CheckCanClose simply lets it go.
    QStringList errors;
    std::unique_ptr<TSQLExpressionItem> value = AContext->ParseExpression(AEdit->text(), &errors);
    if (!value)
        throw EqvException(qvAstMessage(kqvQBBadExpression, {AEdit->text()}) + QLatin1Char('\n') +
                           errors.join(QLatin1Char('\n')));
    return value;
}

// Removing matters as much as adding: an option loaded from the query has to disappear when its
// box is unchecked.
void MySetOption(TMYSQLSubQuerySelectExpressionExtender& AExtender,
                 TMYSQLSubQuerySelectOption AOption, bool AValue) {
    if (AValue)
        AExtender.AddOption(AOption);
    else
        AExtender.RemoveOption(AOption);
}

} // namespace

TqvQueryPropsMYForm::TqvQueryPropsMYForm(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->setFixedHeight(kMyPagesHeight);
    // The member names differ from the makers: tsOptions holds the General page and tsLock the
    // Options page. The localizer keys above use the member names.
    tsOptions = MakeGeneralPage();
    tsSelectInto = MakeIntoPage();
    tsLock = MakeOptionsPage();
    for (TqvTabSheet* page : {tsOptions, tsSelectInto, tsLock})
        pcMain->addTab(page, page->Caption());
    layout->addWidget(pcMain);
    QWidget* buttons = ButtonsPanel();
    buttons->setFixedHeight(kMyButtonsHeight);
    layout->addWidget(buttons);
    setFixedSize(kMyClientWidth, kMyPagesHeight + kMyButtonsHeight);
    // The handlers and the localizer work on controls of the pages, so both steps follow the page
    // construction.
    ConnectClickHandlers();
    StartLocalizing(kMyQueryPropsMYTexts,
                    TNotifyEvent(this, &TqvQueryPropsMYForm::LocalizerLocalize));
}

void TqvQueryPropsMYForm::LocalizerLocalize(TqvObject*) {
    setWindowTitle(qvAstMessage(kqvQBQueryPropsCaption));
    rbNone->setText(qvAstMessage(kqvQBQueryPropsSetQuentifierDefault));
    OkButton()->setText(qvAstMessage(kqvQBButtonOk));
    CancelButton()->setText(qvAstMessage(kqvQBButtonCancel));
}

// Returns null without a context, without a provider, or when the resolved provider is not a MySQL
// one; LoadOptions takes null as an unknown server version.
const TqvMYSQLSyntaxProvider* TqvQueryPropsMYForm::MySQLProvider() const {
    const TqvBaseSyntaxProvider* provider = SQLContext() ? SQLContext()->SyntaxProvider() : nullptr;
    // An automatic provider answers for the dialect it has detected.
    return provider ? dynamic_cast<const TqvMYSQLSyntaxProvider*>(provider->EditPropsProvider())
                    : nullptr;
}

bool TqvQueryPropsMYForm::IntoPageShown() const {
    // indexOf gives -1 for a page that was taken out. QTabWidget::removeTab does not delete the
    // page, so tsSelectInto and its controls stay valid meanwhile.
    return pcMain->indexOf(tsSelectInto) >= 0;
}

// ---- loading ----

void TqvQueryPropsMYForm::LoadProps() {
    TqvQBPropertiesForm::LoadProps();
    usq = dynamic_cast<TqvUnionSubQuery*>(obj);
    q = usq ? usq->UnionSubQueryAST() : nullptr;
    e = q ? q->ExtenderAs<TMYSQLSubQuerySelectExpressionExtender>() : nullptr;
    // One test covers all three failures: the object is no union part, it has no tree, or its tree
    // has no MySQL extender.
    if (e == nullptr)
        throw EqvException(QStringLiteral("The MySQL query properties edit a MySQL union part"));
    TSQLGroupByList* groupBy = usq->SelectList() ? usq->SelectList()->GroupByAST() : nullptr;
    // Null when the query has no GROUP BY list; ROLLUP is then disabled here and skipped in
    // SaveProps.
    ge = groupBy ? groupBy->ExtenderAs<TMYSQLGroupByListExtender>() : nullptr;

    // DISTINCTROW has no button of its own, so it is tested separately after the shared loader and
    // shown as DISTINCT.
    qvLoadSelectMode(q, rbNone, rbDistinct, rbAll);
    if (dynamic_cast<const TSQLSubQuerySelectModeDistinctRow*>(q->SelectMode()))
        rbDistinct->setChecked(true); // saved as DISTINCT
    LoadOptions();
    LoadInto();
    // WITH ROLLUP belongs to a GROUP BY list; without one there is nothing to roll up.
    cbGroupByWithRollup->setChecked(ge && ge->WithRollup);
    cbGroupByWithRollup->setEnabled(ge != nullptr);
    LoadLimit();
    LoadLock();
    // Each load starts on the General page, whichever page was open before.
    pcMain->setCurrentWidget(tsOptions);
}

void TqvQueryPropsMYForm::LoadOptions() {
    cbHighPriority->setChecked(e->HasOption(myopHighPriority));
    cbStraightJoin->setChecked(e->HasOption(myopStraightJoin));
    cbSmallResult->setChecked(e->HasOption(myopSQLSmallResult));
    cbBigResult->setChecked(e->HasOption(myopSQLBigResult));
    cbBufferResult->setChecked(e->HasOption(myopSQLBufferResult));
    cbCalcFoundRows->setChecked(e->HasOption(myopSQLCalcFoundRows));
    const TqvMYSQLSyntaxProvider* provider = MySQLProvider();
    // The comparison is strict: 40000 itself leaves the box disabled, 40001 enables it, and an
    // unknown version disables it. Disabling keeps the check mark, so an option already in the
    // query survives a save.
    cbCalcFoundRows->setEnabled(provider &&
                                provider->ServerVersionInt() > kMyCalcFoundRowsAfterVersion);
    // The box stands for either cache option. If both are set, the test below picks SQL_CACHE, and
    // saving then keeps only that one.
    cbCacheOp->setChecked(e->HasOption(myopSQLCache) || e->HasOption(myopSQLNoCache));
    cbCacheOpClick();
    // One of two exclusive buttons is checked by checking the other.
    if (e->HasOption(myopSQLCache))
        rbCache->setChecked(true);
    else if (e->HasOption(myopSQLNoCache))
        rbNoCache->setChecked(true);
}

void TqvQueryPropsMYForm::LoadInto() {
    // A refused INTO takes the page out and loads nothing. SaveInto sees the missing page and
    // leaves the query without an INTO file.
    if (SQLContext()->SyntaxProvider()->DenyIntoClause()) {
        if (IntoPageShown())
            pcMain->removeTab(pcMain->indexOf(tsSelectInto));
        return;
    }
    // An earlier load under another provider may have removed the page, so it is put back only
    // when absent; otherwise it would be inserted again.
    if (!IntoPageShown())
        pcMain->insertTab(kMyIntoPageIndex, tsSelectInto, tsSelectInto->Caption());
    const TMYSQLSelectIntoFile* into = e->IntoFile();
    cbInto->setChecked(into != nullptr);
    cbIntoClick();
    if (into == nullptr)
        return;
    // Only OUTFILE carries FIELDS and LINES texts. The file name belongs to both kinds and is read
    // after the branch.
    if (const auto* outfile = qvAstCast<TMYSQLSelectIntoOutfile>(into)) {
        rbOutFile->setChecked(true);
        LoadOutfile(*outfile);
    } else {
        rbDumpFile->setChecked(true);
    }
    rbOutFileClick();
    eFileName->setText(MyStringText(into->FileName()));
}

// Each clause is a box and edit pair: a null string means that the clause is absent, which differs
// from a clause with empty text.
void TqvQueryPropsMYForm::LoadOutfile(const TMYSQLSelectIntoOutfile& AOutfile) {
    cbFTerminated->setChecked(AOutfile.FieldsTerminatedBy() != nullptr);
    eFTerm->setText(MyStringText(AOutfile.FieldsTerminatedBy()));
    cbFEnclosed->setChecked(AOutfile.FieldsEnclosedBy() != nullptr);
    eFEnc->setText(MyStringText(AOutfile.FieldsEnclosedBy()));
    cbFEnclosedOpt->setChecked(AOutfile.FieldsEnclosedByOptionally);
    cbFEscaped->setChecked(AOutfile.FieldsEscapedBy() != nullptr);
    // Without ESCAPED BY the edit offers two backslashes, the way MySQL's default escape is
    // written inside quotes. The box stays unchecked, so this suggestion is saved only if the user
    // checks it.
    eFEsc->setText(MyStringText(AOutfile.FieldsEscapedBy(), QStringLiteral("\\\\")));
    cbRStarting->setChecked(AOutfile.LinesStartingBy() != nullptr);
    eRStart->setText(MyStringText(AOutfile.LinesStartingBy()));
    cbRTerminated->setChecked(AOutfile.LinesTerminatedBy() != nullptr);
    eRTerm->setText(MyStringText(AOutfile.LinesTerminatedBy()));
}

void TqvQueryPropsMYForm::LoadLimit() {
    TSQLLimit* limit = e->Limit();
    cbLimit->setChecked(limit != nullptr);
    cbLimitClick();
    if (limit == nullptr)
        return;
    if (limit->Limit())
        eLimit->setText(qvNodeSQL(limit->Limit(), SQLContext()->SQLBuilderExpression()));
    // Both written forms, LIMIT m, n and LIMIT n OFFSET m, derive from TSQLOffsetLimit. A plain
    // LIMIT fails the cast and leaves OFFSET unchecked.
    const auto* withOffset = qvAstCast<TSQLOffsetLimit>(limit);
    cbOffset->setChecked(withOffset != nullptr);
    cbOffsetClick();
    if (withOffset && withOffset->Offset())
        eOffset->setText(qvNodeSQL(withOffset->Offset(), SQLContext()->SQLBuilderExpression()));
}

void TqvQueryPropsMYForm::LoadLock() {
    // The box says whether there is a lock clause at all; the two buttons say which one.
    cbLock->setChecked(e->Lock != mylmNone);
    cbLockClick();
    if (e->Lock == mylmForUpdate)
        rbLockForUpdate->setChecked(true);
    else if (e->Lock == mylmLockInShare)
        rbLockInShareMode->setChecked(true);
}

// ---- checking and saving ----

void TqvQueryPropsMYForm::CheckCanClose() {
    TqvQBPropertiesForm::CheckCanClose();
    // OFFSET is checked only under a checked LIMIT, matching SaveLimit, which ignores the offset
    // when LIMIT is off.
    if (!cbLimit->isChecked())
        return;
    MyParseLimitText(SQLContext(), eLimit);
    if (cbOffset->isChecked())
        MyParseLimitText(SQLContext(), eOffset);
}

void TqvQueryPropsMYForm::SaveProps() {
    TqvQBPropertiesForm::SaveProps();
    qvSaveSelectMode(*q, rbDistinct, rbAll);
    SaveOptions();
    SaveInto();
    if (ge != nullptr)
        ge->WithRollup = cbGroupByWithRollup->isChecked();
    SaveLimit();
    SaveLock();
}

void TqvQueryPropsMYForm::SaveOptions() {
    MySetOption(*e, myopHighPriority, cbHighPriority->isChecked());
    MySetOption(*e, myopStraightJoin, cbStraightJoin->isChecked());
    MySetOption(*e, myopSQLSmallResult, cbSmallResult->isChecked());
    MySetOption(*e, myopSQLBigResult, cbBigResult->isChecked());
    MySetOption(*e, myopSQLBufferResult, cbBufferResult->isChecked());
    MySetOption(*e, myopSQLCalcFoundRows, cbCalcFoundRows->isChecked());
    // The box gates both options: unchecking it removes SQL_CACHE and SQL_NO_CACHE even though one
    // of the buttons may still be checked.
    const bool cache = cbCacheOp->isChecked();
    MySetOption(*e, myopSQLCache, cache && rbCache->isChecked());
    MySetOption(*e, myopSQLNoCache, cache && rbNoCache->isChecked());
}

void TqvQueryPropsMYForm::SaveInto() {
    // The clause is rebuilt from the controls instead of being edited in place, so clearing it
    // first also handles an unchecked box or an absent page.
    e->SetIntoFile(nullptr);
    if (!IntoPageShown() || !cbInto->isChecked())
        return;
    std::unique_ptr<TMYSQLSelectIntoFile> into;
    if (rbOutFile->isChecked()) {
        std::unique_ptr<TMYSQLSelectIntoOutfile> outfile =
            TMYSQLSelectIntoOutfile::Create(SQLContext());
        SaveOutfile(*outfile);
        into = std::move(outfile);
    } else {
        into = TMYSQLSelectIntoDumpFile::Create(SQLContext());
    }
    into->SetFileName(
        TastTokenString::Create(SQLContext(), qvMySqlStringLiteral(eFileName->text())));
    e->SetIntoFile(std::move(into));
}

void TqvQueryPropsMYForm::SaveOutfile(TMYSQLSelectIntoOutfile& AOutfile) {
    TqvBaseSQLContext* context = SQLContext();
    AOutfile.SetFieldsTerminatedBy(MyNewString(context, cbFTerminated, eFTerm));
    AOutfile.SetFieldsEnclosedBy(MyNewString(context, cbFEnclosed, eFEnc));
    AOutfile.SetFieldsEscapedBy(MyNewString(context, cbFEscaped, eFEsc));
    AOutfile.SetLinesStartingBy(MyNewString(context, cbRStarting, eRStart));
    AOutfile.SetLinesTerminatedBy(MyNewString(context, cbRTerminated, eRTerm));
    AOutfile.FieldsEnclosedByOptionally = cbFEnclosedOpt->isChecked();
}

void TqvQueryPropsMYForm::SaveLimit() {
    if (!cbLimit->isChecked()) {
        e->SetLimit(nullptr);
        return;
    }
    // The existing node is reused where its class allows. With OFFSET unchecked, LIMIT 5, 10 is
    // not exactly a TSQLLimit, so a plain LIMIT 10 replaces it.
    TSQLLimit* limit = e->Limit();
    if (cbOffset->isChecked()) {
        // LIMIT m, n keeps its form; any other limit becomes LIMIT n OFFSET m.
        if (qvAstCast<TSQLOffsetLimit>(limit) == nullptr)
            e->SetLimit(TSQLLimitOffset::Create(SQLContext()));
        static_cast<TSQLOffsetLimit*>(e->Limit())
            ->SetOffset(MyParseLimitText(SQLContext(), eOffset));
    } else if (limit == nullptr || limit->ClassInfo() != TSQLLimit::StaticClassInfo()) {
        e->SetLimit(TSQLLimit::Create(SQLContext()));
    }
    // The node is fetched again from the extender, because the branches above may have replaced
    // the one that limit pointed to.
    e->Limit()->SetLimit(MyParseLimitText(SQLContext(), eLimit));
}

// A checked box with neither button chosen is saved as no lock.
void TqvQueryPropsMYForm::SaveLock() {
    if (!cbLock->isChecked())
        e->Lock = mylmNone;
    else if (rbLockForUpdate->isChecked())
        e->Lock = mylmForUpdate;
    else if (rbLockInShareMode->isChecked())
        e->Lock = mylmLockInShare;
    else
        e->Lock = mylmNone;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_mysql_query_props_form.cpp"
