#pragma once

#include "qvsql_options.h"

#include <QString>

#include <memory>
#include <vector>

class EqvSQLError;
class QTextStream;
class TSQLBuilder;
class TSQLSelectStatement;
class TqvBaseSQLContext;
class TqvBaseSyntaxProvider;
class TqvSqlModelRoad;

// One statement of the input and the input line it starts on.
struct TqvSqlStatement {
    QString Text;
    int FirstLine = 1;
};

// The input as text: the file, or standard input for "-". EqvUsageError when it
// cannot be read or is not UTF-8.
QString qvSqlReadInput(const QString& AName);

// The statements of the input: the whole text as one, or with AEachLine every line
// that is not blank (a line's CR before its LF is no part of it).
std::vector<TqvSqlStatement> qvSqlSplitStatements(const QString& AInput, bool AEachLine);

// One run of qvsql: parses each statement with the chosen dialect and writes, per
// statement, what the pack prints back (or its syntax tree), or one line
//   ERROR line:col: message
// where line and column place the bad token in the input. With Model the statement
// goes through a query-builder component instead, and a statement the component only
// keeps as text (no SELECT) is reported the same way at its first character. Needs the
// dialects' start-up, and a QApplication for Model.
class TqvSqlRun {
public:
    // Binds a context to the dialect the options name; EqvUsageError for an unknown one.
    explicit TqvSqlRun(const TqvSqlOptions& AOptions);
    ~TqvSqlRun();
    TqvSqlRun(const TqvSqlRun&) = delete;
    TqvSqlRun& operator=(const TqvSqlRun&) = delete;

    // Writes the result of every statement to AOutput, one after another; each
    // statement is parsed and printed Repeat times and written once. Answers the exit
    // status: 0 when every statement parsed, else 1.
    int Execute(const std::vector<TqvSqlStatement>& AStatements, QTextStream& AOutput);

private:
    struct TResult {
        QString Text;
        bool Parsed = false;
    };

    TResult Process(const TqvSqlStatement& AStatement);
    // EqvSQLError at the bad token when the text is no statement of the dialect.
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText);
    QString Render(TSQLSelectStatement* AStatement);
    TResult ProcessThroughModel(const TqvSqlStatement& AStatement);
    static QString ErrorLine(const EqvSQLError& AError, int AFirstLine);

    TqvSqlOptions fOptions;
    std::unique_ptr<TqvBaseSyntaxProvider> fProvider;
    // Freed before the provider it is bound to.
    std::unique_ptr<TqvBaseSQLContext> fContext;
    std::unique_ptr<TSQLBuilder> fBuilder;
    // Freed before the provider its component is bound to.
    std::unique_ptr<TqvSqlModelRoad> fModel;
};
