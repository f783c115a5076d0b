#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Root of every error the pack raises. It carries a message and, optionally, the
// error that caused it (kept reachable as the inner exception).
class EqvException : public std::exception {
public:
    explicit EqvException(QString message, std::exception_ptr inner = nullptr);
    EqvException(const EqvException&) = default;
    EqvException& operator=(const EqvException&) = default;
    ~EqvException() override = default;

    const QString& Message() const noexcept { return fMessage; }
    void SetMessage(const QString& message);
    std::exception_ptr InnerException() const noexcept { return fInner; }

    // The run-time class name of the error ("EqvSQLError"), for log entries.
    QString ClassName() const;

    const char* what() const noexcept override { return fWhat.constData(); }

private:
    QString fMessage;
    QByteArray fWhat;
    std::exception_ptr fInner;
};

// An internal consistency check failed: a programming error, named by file and line.
class EqvAssertionFailed : public EqvException {
public:
    EqvAssertionFailed(const QString& message, const char* file, int line);
    const QString& FileName() const noexcept { return fFile; }
    int Line() const noexcept { return fLine; }

private:
    QString fFile;
    int fLine;
};

// A text or value could not be converted (bad format string, bad number, bad enum name).
class EqvConvertError : public EqvException {
    using EqvException::EqvException;
};

// An index outside a list's bounds.
class EqvListError : public EqvException {
    using EqvException::EqvException;
};

// A file or resource could not be opened, read or written.
class EqvStreamError : public EqvException {
    using EqvException::EqvException;
};

// A named resource does not exist.
class EqvResourceNotFound : public EqvStreamError {
    using EqvStreamError::EqvStreamError;
};

// An object has no published property of the requested name, or it cannot be set.
class EqvPropertyError : public EqvException {
    using EqvException::EqvException;
};

// Malformed XML or an XPath expression that cannot be evaluated.
class EqvXMLError : public EqvException {
    using EqvException::EqvException;
};

// The message of any caught exception, whether ours or the standard library's.
QString qvExceptionMessage(const std::exception& e);
QString qvExceptionClassName(const std::exception& e);

[[noreturn]] void qvAssertionFailed(const char* message, const char* file, int line);

#define QV_ASSERT(cond)                                                                            \
    do {                                                                                           \
        if (!(cond))                                                                               \
            qvAssertionFailed(#cond, __FILE__, __LINE__);                                          \
    } while (false)

#define QV_ASSERT_MSG(cond, msg)                                                                   \
    do {                                                                                           \
        if (!(cond))                                                                               \
            qvAssertionFailed(msg, __FILE__, __LINE__);                                            \
    } while (false)
