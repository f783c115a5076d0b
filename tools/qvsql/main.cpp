// qvsql: reads SQL, parses it with a registered dialect and prints what the pack
// writes back (see qvSqlUsage). Exit status: 0 when every statement parsed, 1 when
// any failed, 2 when the command line, the dialect name or the input cannot be used.
// Results go to standard output, messages to standard error.

#include "qvsql_dialects.h"
#include "qvsql_options.h"
#include "qvsql_run.h"

#include "dialects/dialects_startup.h"

#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

// The dialects' start-up for the life of the program's work.
struct TDialectsScope {
    TDialectsScope() { qvDialectsStartup(); }
    ~TDialectsScope() { qvDialectsShutdown(); }
    TDialectsScope(const TDialectsScope&) = delete;
    TDialectsScope& operator=(const TDialectsScope&) = delete;
};

int Run(const TqvSqlOptions& AOptions, QTextStream& AOutput) {
    TDialectsScope dialects;
    if (AOptions.ListDialects) {
        for (const QString& name : qvSqlDialectNames())
            AOutput << name << '\n';
        return 0;
    }
    TqvSqlRun run(AOptions);
    const QString input = qvSqlReadInput(AOptions.Input);
    return run.Execute(qvSqlSplitStatements(input, AOptions.EachLine), AOutput);
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream output(stdout);
    QTextStream errors(stderr);
    TqvSqlOptions options;
    try {
        options = qvParseSqlOptions(arguments);
    } catch (const EqvUsageError& E) {
        errors << "qvsql: " << E.Message() << '\n' << qvSqlUsage() << '\n';
        return 2;
    }
    try {
        return Run(options, output);
    } catch (const EqvUsageError& E) {
        errors << "qvsql: " << E.Message() << '\n';
        return 2;
    } catch (const std::exception& E) {
        output.flush();
        errors << "qvsql: " << qvExceptionMessage(E) << '\n';
        return 1;
    }
}
