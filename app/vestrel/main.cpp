// Vestrel's entry: vestrel [SERVER [CONNECTION-STRING]]
//
// SERVER selects that server of the list (as the list names it); CONNECTION-STRING
// replaces the string the server brings and makes the window connect and load the schema
// as soon as it shows.

#include "ado/ado_startup.h"
#include "dialects/dialects_startup.h"
#include "vestrel/main_form.h"
#include "widgets/application.h"
#include "widgets/widgets_startup.h"

#include <QPlainTextEdit>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int kExitUsage = 2;

// Applies the command line to the window; False (after a message) when it names a server
// the list does not offer.
bool ApplyArguments(TForm1& AWindow, const QStringList& AArguments) {
    if (AArguments.size() > 1 && !AWindow.SelectServer(AArguments[1])) {
        std::fprintf(stderr, "vestrel: the server list has no \"%s\"; it offers: %s\n",
                     qPrintable(AArguments[1]), qPrintable(AWindow.ServerNames().join(", ")));
        return false;
    }
    if (AArguments.size() > 2) {
        AWindow.ConnectionStringText()->setPlainText(AArguments[2]);
        QTimer::singleShot(0, &AWindow, [&AWindow] {
            try {
                AWindow.bLoadMetadataClick();
            } catch (...) {
                qvHandleException(std::current_exception());
            }
        });
    }
    return true;
}

int RunWindow(const QStringList& AArguments) {
    TForm1 window;
    if (!ApplyArguments(window, AArguments))
        return kExitUsage;
    window.show();
    return QApplication::exec();
}

} // namespace

int main(int argc, char** argv) {
    TqvApplication application(argc, argv);
    qvDialectsStartup();
    qvADOStartup();
    qvWidgetsStartup();
    const int result = RunWindow(QApplication::arguments());
    qvWidgetsShutdown();
    qvADOShutdown();
    qvDialectsShutdown();
    return result;
}
