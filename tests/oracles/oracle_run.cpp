/*
 * Runs a dialect over files of SQL statements and has a server judge what it writes back. Each
 * statement the server reads is written in two ways, by the dialect's print and by the query
 * model, and each way gets a verdict through the callbacks of the setup. The verdicts feed one
 * shared set of counts and a set of the failure rows that were used. Rows can be called stale only
 * after the last statement, so that report follows the loop over the files.
 */
#include "oracle_run.h"

#include "kit/dialect_session.h"
#include "kit/kit_application.h"
#include "kit/kit_data.h"

#include "qvsql_model.h"

#include "core/sql/engine/sql_error.h"

#include <gtest/gtest.h>

#include <QMap>

#include <iostream>
#include <set>
#include <utility>

namespace {

// The application that qvKitEnsureApplication makes is freed when the tests end.
[[maybe_unused]] const bool kApplicationFreedAfterTests = [] {
    qvKitFreeApplicationAfterTests();
    return true;
}();

const char* WayName(TqvOracleWay AWay) {
    return AWay == TqvOracleWay::Print ? "print" : "model";
}

// The text a way writes of the statement; nothing when the dialect or the model refuses it.
std::optional<QString> Written(const TqvDialectSession& ASession, const QString& AStatement,
                               TqvOracleWay AWay, QString* AError) {
    // Only EqvSQLError counts as a refusal; an exception of another type leaves this function and
    // ends the run.
    try {
        if (AWay == TqvOracleWay::Print) {
            std::unique_ptr<TSQLSelectStatement> statement =
                ASession.ParseStatement(AStatement, AError);
            if (!statement)
                return std::nullopt;
            return ASession.Sql(statement.get());
        }
        TqvSqlModelRoad road(ASession.Provider(), QString());
        road.Load(AStatement);
        // A model road that is asleep gives no text of its own, so the statement itself goes to
        // the judge unchanged.
        return road.Asleep() ? AStatement : road.Text();
    } catch (const EqvSQLError& E) {
        *AError = E.Message();
        return std::nullopt;
    }
}

class TqvOracleRun {
public:
    // Keeps a reference to the setup, which must therefore outlive the run.
    explicit TqvOracleRun(const TqvOracleSetup& ASetup)
        : fSetup(ASetup)
        , fSession(ASetup.MakeProvider()) {}

    // A statement the server does not read is counted and dropped: of 10 statements with 3 unread,
    // 7 go on and 14 texts are judged.
    void Statement(const QString& AStatement) {
        ++fCounts.Statements;
        if (!fSetup.ServerReads(AStatement)) {
            ++fCounts.NotReadByServer;
            return;
        }
        for (TqvOracleWay way : {TqvOracleWay::Print, TqvOracleWay::Model})
            Judge(AStatement, way);
    }

    // Rows that named no failure of this run.
    void ReportStaleRows() {
        // Rows are told apart by address, so the loop must take them by reference; a copy would
        // never be found in the set.
        for (const TqvOracleKnownFailure& row : fSetup.KnownFailures)
            if (!fUsedRows.contains(&row))
                ADD_FAILURE() << fSetup.ServerName.toStdString() << ", " << WayName(row.Way)
                              << ": the known failure \"" << row.Fault
                              << "\" no longer fails (or is no corpus statement); remove its "
                                 "row: "
                              << row.Statement;
    }

    void Print() const {
        std::cout << "[ oracle   ] " << fSetup.ServerName.toStdString() << ": "
                  << fCounts.Statements << " statements, " << fCounts.NotReadByServer
                  << " not read by the server; " << fCounts.Judged << " written texts judged, "
                  << fCounts.Equal << " equal, " << fCounts.NamedDifferences
                  << " named differences, " << fCounts.KnownFailures << " known failures, "
                  << fCounts.Unexplained << " unexplained\n";
        for (auto it = fDifferences.begin(); it != fDifferences.end(); ++it)
            std::cout << "[ oracle   ]   " << it.value() << " x " << it.key().toStdString() << "\n";
    }

    const TqvOracleCounts& Counts() const { return fCounts; }

private:
    // Each call adds one to Judged and one to just one of Equal, NamedDifferences, KnownFailures
    // or Unexplained, so those four add up to Judged.
    void Judge(const QString& AStatement, TqvOracleWay AWay) {
        ++fCounts.Judged;
        QString error;
        const std::optional<QString> written = Written(fSession, AStatement, AWay, &error);
        TqvOracleVerdict verdict;
        // A refusal leaves Accepted false, so it too can be excused by a row of known failures.
        if (written)
            verdict = fSetup.Judge(AStatement, *written, AWay);
        else
            verdict.Detail = QStringLiteral("the dialect refuses it: ") + error;
        if (verdict.Accepted) {
            if (verdict.Difference.isEmpty()) {
                ++fCounts.Equal;
            } else {
                ++fCounts.NamedDifferences;
                ++fDifferences[verdict.Difference];
            }
            return;
        }
        if (const TqvOracleKnownFailure* row = KnownRow(AStatement, AWay)) {
            ++fCounts.KnownFailures;
            fUsedRows.insert(row);
            return;
        }
        ++fCounts.Unexplained;
        ADD_FAILURE() << fSetup.ServerName.toStdString() << ", " << WayName(AWay)
                      << ": not accepted\n  statement: " << AStatement.toStdString()
                      << "\n  written:   " << written.value_or(QString()).toStdString()
                      << "\n  server:    " << verdict.Detail.toStdString();
    }

    // The match is a case-sensitive prefix, and the first fitting row wins. Where two rows of one
    // way fit a statement, the later one is not marked as used by it.
    const TqvOracleKnownFailure* KnownRow(const QString& AStatement, TqvOracleWay AWay) const {
        for (const TqvOracleKnownFailure& row : fSetup.KnownFailures)
            if (row.Way == AWay && AStatement.startsWith(QString::fromUtf8(row.Statement)))
                return &row;
        return nullptr;
    }

    const TqvOracleSetup& fSetup;
    TqvDialectSession fSession;
    TqvOracleCounts fCounts;
    QMap<QString, int> fDifferences;
    // Points into the setup's span, whose rows must stay in place during the run.
    std::set<const TqvOracleKnownFailure*> fUsedRows;
};

} // namespace

QString qvOracleRepositoryFile(const QString& APath) {
    // The path starts from this source's own folder, two levels below the root, so moving the
    // source means changing the climb.
    return qvKitPathBeside(__FILE__, QStringLiteral("../../") + APath);
}

TqvOracleVerdict qvOracleReadVerdict(const std::optional<QString>& AParseError) {
    TqvOracleVerdict verdict;
    // The presence of an error decides, not its text: an empty message still rejects. Difference
    // stays empty, so an accepted text counts as equal.
    verdict.Accepted = !AParseError;
    verdict.Detail = AParseError.value_or(QString());
    return verdict;
}

TqvOracleCounts qvRunOracle(const TqvOracleSetup& ASetup) {
    qvKitEnsureApplication();
    TqvOracleRun run(ASetup);
    for (const QString& file : ASetup.StatementFiles) {
        const QStringList statements = qvKitReadStatements(file);
        // A file without statements fails the test instead of passing unnoticed, and the run goes
        // on with the next file.
        EXPECT_FALSE(statements.isEmpty()) << file.toStdString();
        for (const QString& statement : statements)
            run.Statement(statement);
    }
    run.ReportStaleRows();
    run.Print();
    return run.Counts();
}
