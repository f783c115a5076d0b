#pragma once

// The run every server's judge shares: a dialect reads each statement of its corpora that
// the server reads, writes it back two ways (its own print, and the query model's SQL
// through a query-builder component as qvsql --model writes it), and the server judges
// each written text against the statement read. A written text the server does not
// accept fails the test, unless the table of known failures names the statement, the
// way and the fault that explains it; a row that no longer fails fails the test too, so
// that the table is emptied as the faults are mended. The counts are printed at the end.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <span>

class TqvBaseSyntaxProvider;

// How the text judged was written from the statement.
enum class TqvOracleWay { Print, Model };

// A written text that the server is known not to accept, with the fault that explains it.
// The statement is the corpus statement, or the start of it that tells it apart.
struct TqvOracleKnownFailure {
    TqvOracleWay Way;
    const char* Statement;
    const char* Fault;
};

// The server's judgement of a written text.
struct TqvOracleVerdict {
    bool Accepted = false;
    // When accepted through a difference named as intended and equivalent: its name.
    QString Difference;
    // When not accepted: what the server said or read.
    QString Detail;
};

struct TqvOracleSetup {
    QString ServerName;
    std::function<std::unique_ptr<TqvBaseSyntaxProvider>()> MakeProvider;
    // The corpus files, one statement a line (kit_data.h).
    QStringList StatementFiles;
    // Whether the server reads the statement (a missing table or column is no matter).
    std::function<bool(const QString& AStatement)> ServerReads;
    std::function<TqvOracleVerdict(const QString& AStatement, const QString& AWritten,
                                   TqvOracleWay AWay)>
        Judge;
    std::span<const TqvOracleKnownFailure> KnownFailures;
};

// What a run counted over both ways.
struct TqvOracleCounts {
    int Statements = 0;
    int NotReadByServer = 0;
    int Judged = 0; // written texts judged: two per statement the server reads
    int Equal = 0;
    int NamedDifferences = 0;
    int KnownFailures = 0;
    int Unexplained = 0;
};

// The verdict of a server that only tells whether it reads a text: nothing, or the
// parse error it gives.
TqvOracleVerdict qvOracleReadVerdict(const std::optional<QString>& AParseError);

// Runs the judge over the corpora, reporting every unexplained failure and every stale
// row of the table as a test failure.
TqvOracleCounts qvRunOracle(const TqvOracleSetup& ASetup);

// A file of the repository, from the folder of this helper.
QString qvOracleRepositoryFile(const QString& APath);
