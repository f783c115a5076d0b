#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opening a document or web address with the program the desktop associates with it.

// Opens AAddress (a URL, or a local path) through the installed opener; the result is
// not checked.
void ShellOpen(const QString& AAddress);

// What ShellOpen hands the address to; by default QDesktopServices::openUrl. Tests install
// one that records the address; an empty function restores the default.
using TqvShellOpener = std::function<void(const QUrl&)>;
void qvSetShellOpener(TqvShellOpener AOpener);
