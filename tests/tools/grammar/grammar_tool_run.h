/*
 * Runs the grammar tool within the test process on one grammar text. The constructor stores the
 * text in a temporary directory, Run passes that file and output paths beside it to
 * qvRunGrammarTool, and the accessors then show what the run printed and wrote. The directory goes
 * with the object, so read the results while it lives.
 */
#pragma once

#include "grammar_tool.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// qvgrammar run on one grammar file in a directory of its own.
class TqvGrammarToolRun {
public:
    explicit TqvGrammarToolRun(const std::string& grammar) {
        fGrammarFile = Path("g.grammar");
        std::ofstream(fGrammarFile) << grammar;
    }

    int Run(std::vector<std::string> options = {}) {
        std::vector<std::string> args{fGrammarFile, "--header",           Path("g_parser.h"),
                                      "--source",   Path("g_parser.cpp"), "--include",
                                      "g_parser.h"};
        args.insert(args.end(), options.begin(), options.end());
        // Out and Err thus show the latest run only; files from an earlier run stay, and Wrote
        // still sees them.
        fOut.str({});
        fErr.str({});
        return qvRunGrammarTool(args, fOut, fErr);
    }

    std::string Out() const { return fOut.str(); }
    std::string Err() const { return fErr.str(); }
    const std::string& GrammarFile() const { return fGrammarFile; }
    bool Wrote() const { return QFileInfo::exists(QString::fromStdString(Path("g_parser.cpp"))); }
    std::string Path(const char* name) const { return fDir.filePath(name).toStdString(); }
    std::string Read(const char* name) const {
        std::ostringstream text;
        // A missing file and an empty one both read as "".
        text << std::ifstream(Path(name)).rdbuf();
        return text.str();
    }

private:
    QTemporaryDir fDir;
    std::string fGrammarFile;
    std::ostringstream fOut;
    std::ostringstream fErr;
};
