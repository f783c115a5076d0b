#pragma once

// The test kit every dialect's tests use: a dialect writes data files (kit_data.h gives
// their formats) and registers them in a few lines; the kit turns them into GoogleTest
// cases of the suite "<Name>Kit":
//
//   CorpusRoundTrips        every corpus statement parses, and what the builders write
//                           of it (the fast one and the piped one at its defaults) parses
//                           again into the same text: print(parse(print(parse(x)))) is
//                           print(parse(x));
//   CorpusIsStableInTheModel  every corpus statement loads into a query-builder component
//                           (offline); what its model writes loads again and is written
//                           back unchanged, twice. The component keeps a statement that
//                           does not start as a query (";; SELECT 1") as text, and only
//                           such a statement;
//   OnePassReadsAsTwoPasses  every corpus statement and each of its cuts at a blank
//                           reads in a single pass as in two: the same decisions and
//                           tree, or a failure at the same token;
//   FailuresStopAtTheirToken  every text of the failure table fails as a SELECT
//                           statement at its token, line and column;
//   PrintSettingsWriteTheGoldenText  the print statements, written by the fast builder
//                           and by the piped builder in each setting of
//                           qvKitPrintSettings(), give the golden print file;
//   TreesAreAsDumped        each statement of the tree file parses into its dump.
//
//   #include "kit/dialect_kit.h"
//   [[maybe_unused]] const bool kRegistered = qvRegisterDialectKit({
//       .Name = "Universal",
//       .MakeProvider = [] { return std::make_unique<TqvUniversalSyntaxProvider>(); },
//       .DataFolder = qvKitPathBeside(__FILE__, "."),
//   });
//
// The model check needs an application object: the kit makes one (on the offscreen
// platform unless another is set) when no other exists, and frees it after the tests.

#include "kit/kit_data.h"

#include <QString>

#include <functional>
#include <memory>

class TqvBaseSyntaxProvider;

struct TqvDialectKit {
    // The dialect's name in the suite's name: letters and digits.
    QString Name;
    std::function<std::unique_ptr<TqvBaseSyntaxProvider>()> MakeProvider;
    // The folder of the data files; each file name below is relative to it.
    QString DataFolder;
    QString Corpus = QStringLiteral("corpus.sql");
    QString Failures = QStringLiteral("failures.txt");
    QString PrintStatements = QStringLiteral("print_statements.sql");
    QString GoldenPrint = QStringLiteral("print_settings.txt");
    QString Trees = QStringLiteral("trees.txt");
};

// Registers the kit's cases for the dialect; call it before the tests run (a
// namespace-scope constant's initializer). Answers true.
bool qvRegisterDialectKit(const TqvDialectKit& AKit);
