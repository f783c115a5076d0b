#pragma once

#include "platform/runtime/format.h"
#include "platform/runtime/object.h"

#include <QObject>
#include <QString>

#include <exception>
#include <initializer_list>
#include <memory>

// The host's logger. The pack has none of its own: each call receives one complete
// line. The host's logger must accept calls from any thread that runs a task or
// loads metadata.
class IqvLogger {
public:
    virtual ~IqvLogger() = default;
    virtual void Debug(const QString& Line) = 0;
    virtual void Info(const QString& Line) = 0;
    virtual void Warn(const QString& Line) = 0;
    virtual void Error(const QString& Line) = 0;
    virtual void Fatal(const QString& Line) = 0;
};

// The trace writer each major object owns: it puts its context prefix (the owner's
// class name and address, "TqvSQLContext(0x...).") before every message and hands
// the line to the host's logger. Without a logger nothing is written, and formatted
// messages are not even formatted. Not thread-safe; used by its owner's thread.
class TqvLogHelper : public TqvObject {
public:
    TqvLogHelper() = default;

    const std::shared_ptr<IqvLogger>& Logger() const { return fLogger; }
    void SetLogger(std::shared_ptr<IqvLogger> Logger) { fLogger = std::move(Logger); }
    const QString& Context() const { return fContext; }
    void SetContext(const QString& Context) { fContext = Context; }

    // True when a logger is set; test it before building an expensive message.
    bool IsActive() const { return fLogger != nullptr; }

    // The logger receives the context immediately followed by Message.
    void Debug(const QString& Message);
    void Info(const QString& Message);
    void Warn(const QString& Message);
    void Error(const QString& Message);
    void Fatal(const QString& Message);

    // qvFormat(Format, Args) as above; a Format that does not fit Args raises
    // EqvConvertError, but only when a logger is set.
    void Debug(const QString& Format, std::initializer_list<TqvFormatArg> Args);
    void Info(const QString& Format, std::initializer_list<TqvFormatArg> Args);
    void Warn(const QString& Format, std::initializer_list<TqvFormatArg> Args);
    void Error(const QString& Format, std::initializer_list<TqvFormatArg> Args);
    void Fatal(const QString& Format, std::initializer_list<TqvFormatArg> Args);

    // An Error entry "Place: Exception: ClassName; Message: message". Logs, never raises
    // the exception.
    void Exception(const QString& Place, const std::exception& E);

    // One Info entry per line of the component's streamed text. The text is built even
    // without a logger, so streaming errors surface either way.
    void Component(const QObject* Component);

    // A dump of the object's properties as the sub-object SavedPersistent of a
    // temporary TqvInternalPersistentSaver named after the object's class.
    void Persistent(QObject* Persistent);

private:
    void Write(void (IqvLogger::*Level)(const QString&), const QString& Message);
    void WriteFormatted(void (IqvLogger::*Level)(const QString&), const QString& Format,
                        std::initializer_list<TqvFormatArg> Args);

    std::shared_ptr<IqvLogger> fLogger;
    QString fContext;
};

// The component Persistent dumps: it only holds the object being dumped, which is
// always streamed as its nested sub-object.
class TqvInternalPersistentSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qvSubObjects", "SavedPersistent")
    Q_PROPERTY(QObject* SavedPersistent READ SavedPersistent WRITE SetSavedPersistent)

public:
    Q_INVOKABLE explicit TqvInternalPersistentSaver(QObject* Owner = nullptr)
        : QObject(Owner) {}

    QObject* SavedPersistent() const { return fSavedPersistent; }
    void SetSavedPersistent(QObject* Value) { fSavedPersistent = Value; }

private:
    QObject* fSavedPersistent = nullptr;
};
