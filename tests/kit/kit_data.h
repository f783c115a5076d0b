#pragma once

// The data files of the dialect test kit. Each reader reports a file it cannot read or
// a line it cannot make sense of as a test failure naming the file and line, and
// answers what it could read.
//
// Statements (a corpus, the statements of the golden print): one statement a line;
// blank lines and notes (lines that start with "-- ") are skipped.
//
// Failures: one case a line, "TEXT => TOKEN @ LINE:COLUMN": the text must fail to parse
// as a SELECT statement at the token of that text, line and column. In TEXT and TOKEN,
// \r, \n, \t, \\ and \uXXXX stand for their characters. Blank lines and lines starting
// with "#" are skipped.
//
// Trees: "== STATEMENT" lines, each followed by the statement's syntax tree as qvsql
// --tree dumps it (one node a line, two blanks deeper per level). Blank lines and lines
// starting with "#" are skipped.
//
// Golden print: "== SETTING INDEX" lines, each followed by the statement's text as that
// setting of the builders writes it (LF line breaks).

#include <QString>
#include <QStringList>

#include <vector>

// The path of AName in the folder of the source file ASourceFile (pass __FILE__).
QString qvKitPathBeside(const char* ASourceFile, const QString& AName);

// The whole file as UTF-8 text; a failure and an empty text when it cannot be read.
QString qvKitReadText(const QString& APath);

QStringList qvKitReadStatements(const QString& APath);

struct TqvKitFailure {
    QString Text;
    QString Token;
    int Line = 0;
    int Column = 0;
    int SourceLine = 0; // where the case stands in its file
};

std::vector<TqvKitFailure> qvKitReadFailures(const QString& APath);

struct TqvKitTree {
    QString Statement;
    QString Dump;
};

std::vector<TqvKitTree> qvKitReadTrees(const QString& APath);

// The text with \r, \n, \t, \\ and \uXXXX replaced by their characters; false when an
// escape is not one of those.
bool qvKitUnescape(const QString& AText, QString* AResult);
