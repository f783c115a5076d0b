// The SQL text box's guard: text the query builder did not take is marked and kept until
// the user agrees to replace it.

#include "vestrel/sql_text_guard.h"

#include "widgets/application.h"
#include "widgets/dialogs/dialog_service.h"
#include "widgets/query_builder.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

#include <utility>

namespace {

const QString kReplaceCaption = QStringLiteral("Replace SQL Text");

const QString kAsleepMark =
    QStringLiteral("Not a SELECT statement: the query builder keeps this text as it stands and "
                   "shows no design. A change of the design asks before it replaces the text.");
const QString kRefusedMark =
    QStringLiteral("The query builder did not take this text: %1 The design shows the last query "
                   "it took; a change of the design asks before it replaces the text.");

const QString kAsleepQuestion =
    QStringLiteral("The SQL text box holds a statement that is not a SELECT, which the query "
                   "builder keeps as it stands.\n\nReplace it with the SQL of the changed design?");
const QString kUntakenQuestion =
    QStringLiteral("The SQL text box holds text the query builder did not take.\n\n"
                   "Replace it with the SQL of the changed design?");

// A reason on one line, ending as a sentence: the builder's messages may break their
// parts onto lines of their own and end without a full stop.
QString AsSentence(const QString& AReason) {
    const QString reason = AReason.simplified();
    return reason.endsWith(QLatin1Char('.')) ? reason : reason + QLatin1Char('.');
}

} // namespace

TVestrelSqlTextGuard::TVestrelSqlTextGuard(QPlainTextEdit* ABox, QLabel* AState,
                                           TqvQueryBuilder* ABuilder)
    : fBox(ABox)
    , fState(AState)
    , fBuilder(ABuilder)
    , fTextInStep(ABox->toPlainText()) {
    fState->hide();
}

void TVestrelSqlTextGuard::HandOver() {
    {
        const QScopedValueRollback handingOver(fHandingOver, true);
        try {
            fBuilder->SetSyncSql(fBox->toPlainText());
        } catch (...) {
            fRefusal = qvExceptionMessage(std::current_exception());
            UpdateState();
            throw;
        }
    }
    // Taken, also where it said what the builder held already and nothing was written.
    fRefusal.clear();
    fTextInStep = fBox->toPlainText();
    UpdateState();
}

void TVestrelSqlTextGuard::ShowBuilderSql(const QString& ASQL) {
    const QString previous = std::exchange(fBuilderSql, ASQL);
    if (!fHandingOver && HoldsUntakenText() && (ASQL == previous || !ConfirmReplace())) {
        // The design's SQL did not change, or the user keeps the text.
        UpdateState();
        return;
    }
    fBox->setPlainText(ASQL);
    // As the box holds it: it writes line breaks its own way.
    fTextInStep = fBox->toPlainText();
    fRefusal.clear();
    UpdateState();
}

bool TVestrelSqlTextGuard::ConfirmWake() {
    if (!ConfirmReplace())
        return false;
    // Agreed once: the SQL the waking builder writes replaces the text without a second
    // question.
    fTextInStep = fBox->toPlainText();
    return true;
}

void TVestrelSqlTextGuard::UpdateState() {
    QString mark;
    if (!fRefusal.isEmpty() && HoldsUntakenText())
        mark = kRefusedMark.arg(AsSentence(fRefusal));
    else if (fBuilder->SleepMode())
        mark = kAsleepMark;
    fState->setText(mark);
    fState->setVisible(!mark.isEmpty());
}

bool TVestrelSqlTextGuard::HoldsUntakenText() const {
    return fBox->toPlainText() != fTextInStep;
}

bool TVestrelSqlTextGuard::ConfirmReplace() {
    const QString& question = HoldsUntakenText() ? kUntakenQuestion : kAsleepQuestion;
    return qvDialogService().Confirm(fBox->window(), kReplaceCaption, question);
}
