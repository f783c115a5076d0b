#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

// Exceptions never cross the Qt event loop: an exception that leaves an event handler is
// caught where the application delivers the event (TqvApplication::notify) and handed to
// the installed exception handler; by default it is shown in a message box "Error" through
// the dialog service. Code that runs outside event delivery and must not let an exception
// escape (a drop from another program, a timer of a foreign library) hands it to
// qvHandleException as well.

using TqvExceptionHandler = std::function<void(std::exception_ptr)>;

// Installs the handler for exceptions caught at the event boundary; an empty function
// restores the message box.
void qvSetExceptionHandler(TqvExceptionHandler AHandler);
// Hands AError to the installed handler. An exception the handler raises itself is
// dropped, so that this never throws.
void qvHandleException(std::exception_ptr AError) noexcept;
// The text shown for an error: the message of an EqvException, what() of any other
// standard exception, "Unknown error" for anything else.
QString qvExceptionMessage(std::exception_ptr AError);

// The application object of programs and tests that use the pack's widgets.
class TqvApplication : public QApplication {
    Q_OBJECT

public:
    TqvApplication(int& AArgc, char** AArgv);

    // Delivers the event; an exception the receiver raises goes to qvHandleException, and
    // the event counts as not handled.
    bool notify(QObject* AReceiver, QEvent* AEvent) override;
};
