/*
 * Sends trace messages to a logger supplied by the host, each with the helper's context in front.
 * The one-argument level methods go straight to Write, while those with format arguments pass
 * through WriteFormatted and then join the same path. Exception, Component and Persistent build
 * their own text and end in Error or Info, so Write is where lines reach the logger.
 */
#include "core/foundation/log_helper.h"

#include "platform/runtime/component_stream.h"
#include "platform/runtime/exceptions.h"

void TqvLogHelper::Write(void (IqvLogger::*Level)(const QString&), const QString& Message) {
    if (fLogger)
        (fLogger.get()->*Level)(fContext + Message);
}

void TqvLogHelper::WriteFormatted(void (IqvLogger::*Level)(const QString&), const QString& Format,
                                  std::initializer_list<TqvFormatArg> Args) {
    // Write tests the logger too, but formatting happens before that call and would cost time, or
    // raise, with no logger set.
    if (fLogger)
        Write(Level, qvFormat(Format, Args));
}

void TqvLogHelper::Debug(const QString& Message) {
    Write(&IqvLogger::Debug, Message);
}
void TqvLogHelper::Info(const QString& Message) {
    Write(&IqvLogger::Info, Message);
}
void TqvLogHelper::Warn(const QString& Message) {
    Write(&IqvLogger::Warn, Message);
}
void TqvLogHelper::Error(const QString& Message) {
    Write(&IqvLogger::Error, Message);
}
void TqvLogHelper::Fatal(const QString& Message) {
    Write(&IqvLogger::Fatal, Message);
}

void TqvLogHelper::Debug(const QString& Format, std::initializer_list<TqvFormatArg> Args) {
    WriteFormatted(&IqvLogger::Debug, Format, Args);
}
void TqvLogHelper::Info(const QString& Format, std::initializer_list<TqvFormatArg> Args) {
    WriteFormatted(&IqvLogger::Info, Format, Args);
}
void TqvLogHelper::Warn(const QString& Format, std::initializer_list<TqvFormatArg> Args) {
    WriteFormatted(&IqvLogger::Warn, Format, Args);
}
void TqvLogHelper::Error(const QString& Format, std::initializer_list<TqvFormatArg> Args) {
    WriteFormatted(&IqvLogger::Error, Format, Args);
}
void TqvLogHelper::Fatal(const QString& Format, std::initializer_list<TqvFormatArg> Args) {
    WriteFormatted(&IqvLogger::Fatal, Format, Args);
}

void TqvLogHelper::Exception(const QString& Place, const std::exception& E) {
    if (fLogger)
        Error(QStringLiteral("%s: Exception: %s; Message: %s"),
              {Place, qvExceptionClassName(E), qvExceptionMessage(E)});
}

void TqvLogHelper::Component(const QObject* Component) {
    const QString text = qvWriteComponentText(Component);
    if (!fLogger)
        return;
    // Skipping empty parts keeps blank lines out of the log: "a\n\nb\n" gives two entries. The
    // one-argument Info leaves percent signs in the text alone.
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        Info(line);
}

void TqvLogHelper::Persistent(QObject* Persistent) {
    // The saver lives on the stack and only borrows the object, which must not be null because its
    // class name is read first.
    TqvInternalPersistentSaver saver;
    saver.setObjectName(QString::fromLatin1(Persistent->metaObject()->className()));
    saver.SetSavedPersistent(Persistent);
    Component(&saver);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_log_helper.cpp"
