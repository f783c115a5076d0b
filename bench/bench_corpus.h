#pragma once

// The statements of a benchmark corpus: one per line; blank lines and notes (lines that
// start with "-- ") are skipped.

#include "platform/runtime/exceptions.h"

#include <QFile>
#include <QStringList>

inline constexpr const char* kqvBenchCorpusNote = "-- ";

struct TqvBenchCorpus {
    QStringList Statements;
    qint64 Bytes = 0; // of the statements' UTF-8 text
};

// The corpus at APath, relative to the source tree; EqvException when it cannot be read.
inline TqvBenchCorpus qvReadBenchCorpus(const char* APath) {
    QFile file(QStringLiteral(QUORVANE_SOURCE_DIR "/") + QString::fromLatin1(APath));
    if (!file.open(QIODevice::ReadOnly))
        throw EqvException(QStringLiteral("Cannot read the corpus ") + file.fileName());
    TqvBenchCorpus corpus;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(kqvBenchCorpusNote))
            continue;
        corpus.Statements << QString::fromUtf8(line);
        corpus.Bytes += line.size();
    }
    return corpus;
}

// The corpus the parse, print and scan benchmarks share.
inline constexpr const char* kqvAnalyticCorpus = "bench/dialect/analytic_corpus.sql";
// The same queries as MS Access reads them (bench/dialect/make_corpus.py).
inline constexpr const char* kqvAnalyticAccessCorpus = "bench/dialect/analytic_corpus_msaccess.sql";
