// qvsql: reads SQL, parses it with a registered dialect and prints what the pack
// writes back (see qvSqlUsage). Exit status: 0 when every statement parsed, 1 when
// any failed, 2 when the command line, the dialect name or the input cannot be used.
// Results go to standard output, messages to standard error. With --model the query-
// builder component needs an application object; it runs on Qt's offscreen platform
// unless QT_QPA_PLATFORM says otherwise, so no display is needed.

#include "qvsql_dialects.h"
#include "qvsql_options.h"
#include "qvsql_run.h"

#include "dialects/dialects_startup.h"

#include <QApplication>
#include <QStringList>
#include <QTextStream>

#include <cstdio>
#include <memory>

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

// Qt's notes while the platform starts (a missing runtime directory, say) are no
// messages of this tool; they would be mistaken for its own on standard error.
void DropStartupNotes(QtMsgType AType, const QMessageLogContext& AContext, const QString& AText) {
    if (AType == QtCriticalMsg || AType == QtFatalMsg)
        qt_message_output(AType, AContext, AText);
}

std::unique_ptr<QApplication> NewApplication(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QtMessageHandler previous = qInstallMessageHandler(DropStartupNotes);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return application;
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
    std::unique_ptr<QApplication> application;
    if (options.Model)
        application = NewApplication(argc, argv);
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
