/*
 * Keeps each error's message in two forms, QString for callers and UTF-8 for what(), and reads the
 * message or run-time class name of any std::exception, whether or not it derives from
 * EqvException.
 */
#include "platform/runtime/exceptions.h"

#include "platform/runtime/object.h"

#include <typeinfo>

// fWhat is converted from fMessage because the parameter has already been moved from; this relies
// on fMessage being declared before fWhat.
EqvException::EqvException(QString message, std::exception_ptr inner)
    : fMessage(std::move(message))
    , fWhat(fMessage.toUtf8())
    , fInner(std::move(inner)) {}

// Both forms change together, and a pointer obtained earlier from what() must not be used
// afterwards.
void EqvException::SetMessage(const QString& message) {
    fMessage = message;
    fWhat = message.toUtf8();
}

QString EqvException::ClassName() const { return qvClassName(typeid(*this)); }

EqvAssertionFailed::EqvAssertionFailed(const QString& message, const char* file, int line)
    : EqvException(QStringLiteral("%1 (%2, line %3)")
                       .arg(message, QString::fromUtf8(file), QString::number(line)))
    , fFile(QString::fromUtf8(file))
    , fLine(line) {}

QString qvExceptionMessage(const std::exception& e) {
    // Takes the QString directly; other exceptions have only what(), which is read as UTF-8.
    if (const auto* own = dynamic_cast<const EqvException*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

QString qvExceptionClassName(const std::exception& e) { return qvClassName(typeid(e)); }

void qvAssertionFailed(const char* message, const char* file, int line) {
    throw EqvAssertionFailed(QStringLiteral("Assertion failed: %1").arg(QString::fromUtf8(message)),
                             file, line);
}
