#pragma once

#include <QString>

class QLabel;
class QPlainTextEdit;
class QWidget;
class TqvQueryBuilder;

// Keeps what the user typed into the SQL text box until the query builder has taken it
// or the user agrees to lose it. The builder's SQL is written into the box after every
// change of its design; text the builder did not take (a statement that is no SELECT,
// which the builder keeps asleep, text that did not parse, text not handed over yet)
// would be overwritten without a word. The guard marks such text under the box and asks
// before a change of the design replaces it.
class TVestrelSqlTextGuard {
public:
    // ABox and AState are the window's; AState is hidden while the box and the builder
    // agree.
    TVestrelSqlTextGuard(QPlainTextEdit* ABox, QLabel* AState, TqvQueryBuilder* ABuilder);

    // Hands the box's text to the builder. Text the builder refuses stays in the box,
    // marked with the reason, and the builder's error propagates.
    void HandOver();
    // Writes the builder's new SQL into the box, unless the box holds text the builder
    // did not take and the user keeps it.
    void ShowBuilderSql(const QString& ASQL);
    // Asked while the builder is asleep and its design changed: True when the user
    // agrees that the design's SQL replaces the text the builder keeps.
    bool ConfirmWake();
    // Shows or hides the mark under the box after the builder's state changed.
    void UpdateState();

private:
    bool HoldsUntakenText() const;
    bool ConfirmReplace();

    QPlainTextEdit* fBox;
    QLabel* fState;
    TqvQueryBuilder* fBuilder;
    // The box's text as the builder holds it: written by the builder or taken by it.
    QString fTextInStep;
    // The builder's SQL as it was last reported.
    QString fBuilderSql;
    // Why the builder refused the box's text; empty when it took it.
    QString fRefusal;
    bool fHandingOver = false;
};
