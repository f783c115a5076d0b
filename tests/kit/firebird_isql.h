#pragma once

// isql-fb on the throwaway Firebird 3 server (tests/fixtures/servers/firebird.sh), whose
// connection and user the server's start wrote to QV_SERVER_STATE_DIR: for the tests that run
// SQL on that server (under the Servers/ prefix).

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

inline constexpr int kqvIsqlTimeoutMs = 60000;

// The first line of the file, trimmed; a failure when it cannot be read.
inline QString qvServerStateLine(const QString& APath) {
    QFile file(APath);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << APath.toStdString();
    return QString::fromUtf8(file.readLine()).trimmed();
}

// isql-fb's output for ASQL on the test database, a failure when it reports an error.
// Otherwise (AStopOnError false) it goes on after an error; with AMergeErrors its errors stand
// in the output after the statement that failed, which it echoes.
inline QString qvFirebirdIsql(const QString& ASQL, bool AStopOnError = true,
                              bool AMergeErrors = false) {
    const QString state = QStringLiteral(QV_SERVER_STATE_DIR);
    const QStringList user =
        qvServerStateLine(state + QStringLiteral("/firebird.user")).split(QLatin1Char(' '));
    QStringList arguments{QStringLiteral("-q")};
    if (AStopOnError)
        arguments << QStringLiteral("-bail");
    if (AMergeErrors)
        arguments << QStringLiteral("-merge") << QStringLiteral("-echo");
    arguments << QStringLiteral("-user") << user.value(0) << QStringLiteral("-password")
              << user.value(1) << qvServerStateLine(state + QStringLiteral("/firebird.connection"));
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), arguments);
    isql.write(ASQL.toUtf8());
    isql.closeWriteChannel();
    EXPECT_TRUE(isql.waitForFinished(kqvIsqlTimeoutMs)) << ASQL.toStdString();
    const QString errors = QString::fromUtf8(isql.readAllStandardError());
    if (AStopOnError) {
        EXPECT_EQ(isql.exitCode(), 0) << ASQL.toStdString() << "\n" << errors.toStdString();
        EXPECT_TRUE(errors.isEmpty()) << ASQL.toStdString() << "\n" << errors.toStdString();
    }
    return QString::fromUtf8(isql.readAllStandardOutput());
}
