/*
 * Checks the log helper by pointing it at a logger that keeps lines in memory under a one-letter
 * level prefix, then comparing the whole list. The fixture gives each test a fresh helper with a
 * context and logger already set; the helper formats the message, puts the context in front and
 * hands the line over. The fixture keeps its own shared pointer to the logger, so the lines stay
 * readable after the helper is given a null one.
 */
#include "core/foundation/log_helper.h"
#include "platform/runtime/exceptions.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// Properties left at zero, empty or false do not show up in the expected dumps, so a test sets
// just the ones it wants to see.
class TLogSample : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count MEMBER fCount)
    Q_PROPERTY(QString Caption MEMBER fCaption)
    Q_PROPERTY(bool Active MEMBER fActive)

public:
    // Invokable, so that an instance can be created through the meta-object.
    Q_INVOKABLE explicit TLogSample(QObject* Owner = nullptr)
        : QObject(Owner) {}
    int fCount = 0;
    QString fCaption;
    bool fActive = false;
};

namespace {

// Records every line with its level.
class TRecordingLogger : public IqvLogger {
public:
    void Debug(const QString& Line) override { Lines << QStringLiteral("D|") + Line; }
    void Info(const QString& Line) override { Lines << QStringLiteral("I|") + Line; }
    void Warn(const QString& Line) override { Lines << QStringLiteral("W|") + Line; }
    void Error(const QString& Line) override { Lines << QStringLiteral("E|") + Line; }
    void Fatal(const QString& Line) override { Lines << QStringLiteral("F|") + Line; }
    QStringList Lines;
};

class LogHelper : public ::testing::Test {
protected:
    void SetUp() override {
        // The %p must come through unchanged: only the message is a format, and the context is
        // joined to it as plain text.
        fHelper.SetContext(QStringLiteral("TqvThing(%p)."));
        fHelper.SetLogger(fLogger);
    }
    std::shared_ptr<TRecordingLogger> fLogger = std::make_shared<TRecordingLogger>();
    TqvLogHelper fHelper;
};

TEST_F(LogHelper, PassesContextAndMessageAtEachLevel) {
    fHelper.Debug(QStringLiteral("a"));
    fHelper.Info(QStringLiteral("b"));
    // Without arguments the text is not formatted, so the %s stays as written.
    fHelper.Warn(QStringLiteral("c %s"));
    fHelper.Error(QStringLiteral("d: %s=%d"), {QStringLiteral("n"), 5});
    // The argument is itself a specifier; it must land in the line as text and not be formatted a
    // second time.
    fHelper.Fatal(QStringLiteral("%s"), {QStringLiteral("%d")});
    EXPECT_EQ(
        fLogger->Lines,
        QStringList({QStringLiteral("D|TqvThing(%p).a"), QStringLiteral("I|TqvThing(%p).b"),
                     QStringLiteral("W|TqvThing(%p).c %s"), QStringLiteral("E|TqvThing(%p).d: n=5"),
                     QStringLiteral("F|TqvThing(%p).%d")}));
}

TEST_F(LogHelper, FormatsOnlyWhenALoggerIsSet) {
    // Two specifiers with one argument make formatting fail. The same call passes below once the
    // logger is gone, which shows that formatting is skipped and not merely its result dropped.
    EXPECT_THROW(fHelper.Debug(QStringLiteral("%d %d"), {1}), EqvConvertError);
    fHelper.SetLogger(nullptr);
    EXPECT_FALSE(fHelper.IsActive());
    EXPECT_NO_THROW(fHelper.Debug(QStringLiteral("%d %d"), {1}));
    EXPECT_NO_THROW(fHelper.Exception(QStringLiteral("X"), std::runtime_error("boom")));
    EXPECT_TRUE(fLogger->Lines.isEmpty());
}

TEST_F(LogHelper, WritesExceptionEntriesAtErrorLevel) {
    // The message ends in a percent sign, which would break the entry if it were used as a format.
    fHelper.Exception(QStringLiteral("TqvThing.Load"), EqvXMLError(QStringLiteral("bad 100%")));
    fHelper.Exception(QStringLiteral("P"), std::runtime_error("boom"));
    EXPECT_EQ(fLogger->Lines,
              QStringList({QStringLiteral("E|TqvThing(%p).TqvThing.Load: Exception: EqvXMLError; "
                                          "Message: bad 100%"),
                           QStringLiteral("E|TqvThing(%p).P: Exception: runtime_error; "
                                          "Message: boom")}));
}

TEST_F(LogHelper, DumpsComponentsOneInfoEntryPerLine) {
    TLogSample sample;
    sample.setObjectName(QStringLiteral("Sample1"));
    sample.fCount = 3;
    sample.fCaption = QStringLiteral("x");
    fHelper.SetContext(QStringLiteral("C."));
    // Active is false and so has no line. The context goes before the indentation of each line.
    fHelper.Component(&sample);
    EXPECT_EQ(fLogger->Lines,
              QStringList({QStringLiteral("I|C.object Sample1: TLogSample"),
                           QStringLiteral("I|C.  Count = 3"), QStringLiteral("I|C.  Caption = 'x'"),
                           QStringLiteral("I|C.end")}));
}

TEST_F(LogHelper, DumpsPersistentsAsTheSavedSubObject) {
    QObject owner;
    auto* sample = new TLogSample(&owner);
    sample->setObjectName(QStringLiteral("Named")); // owned elsewhere, still nested
    sample->fActive = true;
    fHelper.SetContext(QString());
    // The dump wraps the object in a saver and shows it under the name SavedPersistent, so the
    // object name set above appears nowhere.
    fHelper.Persistent(sample);
    EXPECT_EQ(fLogger->Lines,
              QStringList({QStringLiteral("I|object TLogSample: TqvInternalPersistentSaver"),
                           QStringLiteral("I|  object SavedPersistent: TLogSample"),
                           QStringLiteral("I|    Active = True"), QStringLiteral("I|  end"),
                           QStringLiteral("I|end")}));
}

} // namespace

#include "log_helper_test.moc"
