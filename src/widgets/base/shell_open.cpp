/*
 * Turns the given text into a QUrl with QUrl::fromUserInput and passes it to one replaceable
 * function, shared process-wide and created on first use.
 */
#include "widgets/base/shell_open.h"

#include <QDesktopServices>

namespace {

void OpenWithDesktop(const QUrl& AUrl) {
    QDesktopServices::openUrl(AUrl);
}

TqvShellOpener& Opener() {
    static TqvShellOpener opener = &OpenWithDesktop;
    return opener;
}

} // namespace

void ShellOpen(const QString& AAddress) {
    Opener()(QUrl::fromUserInput(AAddress));
}

void qvSetShellOpener(TqvShellOpener AOpener) {
    Opener() = AOpener ? std::move(AOpener) : TqvShellOpener(&OpenWithDesktop);
}
