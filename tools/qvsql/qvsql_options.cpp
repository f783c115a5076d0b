/*
 * Turns the command line into a TqvSqlOptions in one pass from left to right, where an option with
 * a value also consumes the argument after it. The first bad argument ends the pass with an
 * exception, so no half-filled options reach the caller. The rule that ties two options together
 * is checked after the pass, so their order is free.
 */
#include "qvsql_options.h"

#include "platform/runtime/format.h"

namespace {

// toInt clears ok for "3x" and for a number too large for int; "0" converts but fails the second
// test.
int PositiveCount(const QString& AOption, const QString& AValue) {
    bool ok = false;
    const int count = AValue.toInt(&ok);
    if (!ok || count < 1)
        throw EqvUsageError(qvFormat(QStringLiteral("%s needs a whole number above 0, not \"%s\""),
                                     {AOption, AValue}));
    return count;
}

// A lone "-" is an input name, so it must not be refused as an unknown option.
bool IsOption(const QString& AArgument) {
    return AArgument.startsWith(QLatin1Char('-')) && AArgument != QLatin1String("-");
}

} // namespace

TqvSqlOptions qvParseSqlOptions(const QStringList& AArguments) {
    TqvSqlOptions options;
    bool inputGiven = false;
    for (qsizetype i = 0; i < AArguments.size(); ++i) {
        const QString& argument = AArguments[i];
        const auto value = [&]() -> QString {
            if (i + 1 >= AArguments.size())
                throw EqvUsageError(qvFormat(QStringLiteral("%s needs a value"), {argument}));
            // Moving the loop's own index keeps the value from being read again as an argument; it
            // is taken as it stands, even with a leading dash.
            return AArguments[++i];
        };
        if (argument == QLatin1String("--list-dialects"))
            options.ListDialects = true;
        else if (argument == QLatin1String("--dialect"))
            options.Dialect = value();
        else if (argument == QLatin1String("--each-line"))
            options.EachLine = true;
        else if (argument == QLatin1String("--tree"))
            options.Tree = true;
        else if (argument == QLatin1String("--repeat"))
            options.Repeat = PositiveCount(argument, value());
        else if (argument == QLatin1String("--model"))
            options.Model = true;
        else if (argument == QLatin1String("--metadata"))
            options.MetadataFile = value();
        else if (IsOption(argument))
            throw EqvUsageError(qvFormat(QStringLiteral("unknown option %s"), {argument}));
        else if (inputGiven)
            throw EqvUsageError(qvFormat(QStringLiteral("more than one input: %s"), {argument}));
        else {
            options.Input = argument;
            // Input already starts as "-", so only this flag can tell a given "-" from the
            // default.
            inputGiven = true;
        }
    }
    if (!options.MetadataFile.isEmpty() && !options.Model)
        throw EqvUsageError(QStringLiteral("--metadata works only with --model"));
    return options;
}

QString qvSqlUsage() {
    return QStringLiteral("usage: qvsql [--dialect NAME] [--each-line] [--tree] [--repeat N] "
                          "[--model [--metadata FILE]] [FILE|-]\n"
                          "       qvsql --list-dialects");
}
