/*
 * Catches what event handlers throw and passes it to one replaceable, process-wide handler.
 * TqvApplication::notify wraps event delivery and forwards the current exception to
 * qvHandleException, which calls the installed handler. The default handler turns the exception
 * into text and shows it through the dialog service.
 */
#include "widgets/application.h"

#include "platform/runtime/exceptions.h"
#include "widgets/dialogs/dialog_service.h"

#include <QtGlobal>

namespace {

const QString kErrorCaption = QStringLiteral("Error");

void ShowExceptionMessage(std::exception_ptr AError) {
    qvDialogService().ShowMessage(nullptr, mbkError, kErrorCaption, qvExceptionMessage(AError));
}

TqvExceptionHandler& Handler() {
    // Created on first use with the message box already installed, so an exception can be handled
    // before anyone has set a handler.
    static TqvExceptionHandler handler = &ShowExceptionMessage;
    return handler;
}

} // namespace

void qvSetExceptionHandler(TqvExceptionHandler AHandler) {
    Handler() = AHandler ? std::move(AHandler) : TqvExceptionHandler(&ShowExceptionMessage);
}

void qvHandleException(std::exception_ptr AError) noexcept {
    try {
        Handler()(AError);
    } catch (...) {
        // The function is noexcept, so an exception leaving this block would terminate the
        // program; a log line is all that remains of it.
        qWarning("An exception handler raised an exception of its own; it was dropped.");
    }
}

QString qvExceptionMessage(std::exception_ptr AError) {
    if (!AError)
        return QStringLiteral("Unknown error");
    try {
        // An exception_ptr does not reveal its type, so the exception is thrown again and sorted
        // by the catch clauses, the most specific first.
        std::rethrow_exception(AError);
    } catch (const EqvException& error) {
        return error.Message();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

TqvApplication::TqvApplication(int& AArgc, char** AArgv)
    : QApplication(AArgc, AArgv) {}

bool TqvApplication::notify(QObject* AReceiver, QEvent* AEvent) {
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (...) {
        qvHandleException(std::current_exception());
        return false;
    }
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_application.cpp"
