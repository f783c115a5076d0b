/*
 * Turns the kit's text files into statements, failure cases and trees. Each reader takes the whole
 * file as text, cuts it into lines without their line ends, and then sorts the lines by their
 * prefixes or a pattern. A bad line adds a gtest failure and reading goes on, so one run can
 * report several of them.
 */
#include "kit/kit_data.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kNotePrefix = QStringLiteral("-- ");
const QString kHeadingPrefix = QStringLiteral("== ");
constexpr int kUnicodeEscapeDigits = 4;
constexpr int kHexadecimal = 16;

QStringList Lines(const QString& AText) {
    QStringList lines = AText.split(QLatin1Char('\n'));
    // Files saved with CRLF give the same lines as LF files; only one carriage return is taken
    // off.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

QString Where(const QString& APath, int ALine) {
    return APath + QLatin1Char(':') + QString::number(ALine);
}

} // namespace

QString qvKitPathBeside(const char* ASourceFile, const QString& AName) {
    return QDir::cleanPath(QFileInfo(QString::fromUtf8(ASourceFile)).dir().filePath(AName));
}

QString qvKitReadText(const QString& APath) {
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << APath.toStdString();
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

QStringList qvKitReadStatements(const QString& APath) {
    QStringList statements;
    for (const QString& line : Lines(qvKitReadText(APath))) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(kNotePrefix))
            continue;
        statements << line;
    }
    return statements;
}

// Walks the text once, copying plain characters and replacing escapes. AResult is written only
// when the whole text was good.
bool qvKitUnescape(const QString& AText, QString* AResult) {
    QString result;
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (AText[i] != QLatin1Char('\\')) {
            result += AText[i];
            continue;
        }
        // Steps onto the character after the backslash; a backslash that ends the text has none
        // and fails.
        if (++i == AText.size())
            return false;
        switch (AText[i].unicode()) {
        case 'r':
            result += QLatin1Char('\r');
            break;
        case 'n':
            result += QLatin1Char('\n');
            break;
        case 't':
            result += QLatin1Char('\t');
            break;
        case '\\':
            result += QLatin1Char('\\');
            break;
        case 'u': {
            bool ok = false;
            const uint unit = AText.mid(i + 1, kUnicodeEscapeDigits).toUInt(&ok, kHexadecimal);
            if (!ok || i + kUnicodeEscapeDigits >= AText.size())
                return false;
            result += QChar(char16_t(unit));
            i += kUnicodeEscapeDigits;
            break;
        }
        default:
            return false;
        }
    }
    *AResult = result;
    return true;
}

std::vector<TqvKitFailure> qvKitReadFailures(const QString& APath) {
    // The first group is greedy, so the line splits at its last " => ": "a => b => c @ 1:2" has
    // the text "a => b" and the token "c".
    static const QRegularExpression kCase(QStringLiteral("^(.*) => (.*) @ (\\d+):(\\d+)$"));
    std::vector<TqvKitFailure> cases;
    const QStringList lines = Lines(qvKitReadText(APath));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch match = kCase.match(line);
        TqvKitFailure failure;
        if (!match.hasMatch() || !qvKitUnescape(match.captured(1), &failure.Text) ||
            !qvKitUnescape(match.captured(2), &failure.Token)) {
            ADD_FAILURE() << Where(APath, i + 1).toStdString()
                          << ": not \"TEXT => TOKEN @ LINE:COLUMN\": " << line.toStdString();
            continue;
        }
        failure.Line = match.captured(3).toInt();
        failure.Column = match.captured(4).toInt();
        failure.SourceLine = i + 1;
        cases.push_back(failure);
    }
    return cases;
}

std::vector<TqvKitTree> qvKitReadTrees(const QString& APath) {
    std::vector<TqvKitTree> trees;
    QStringList dump;
    // Gives the gathered lines to the latest tree. It runs at each heading, for the tree before
    // it, and once after the loop, as no heading follows the last tree.
    const auto close = [&] {
        if (!trees.empty())
            trees.back().Dump = dump.join(QLatin1Char('\n'));
        dump.clear();
    };
    const QStringList lines = Lines(qvKitReadText(APath));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(kHeadingPrefix)) {
            close();
            trees.push_back({line.mid(kHeadingPrefix.size()), QString()});
        } else if (!line.trimmed().isEmpty()) {
            if (trees.empty())
                ADD_FAILURE() << Where(APath, i + 1).toStdString()
                              << ": a tree before its \"== STATEMENT\" line";
            // Kept with its leading blanks, since they carry the node's depth.
            dump << line;
        }
    }
    close();
    return trees;
}
