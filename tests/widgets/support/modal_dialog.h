#pragma once

// Runs code that opens a modal dialog while a test acts on the dialog from the dialog's
// own event loop; a dialog the test leaves open is cancelled, so nothing waits forever.

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

inline void qvWithModalDialog(const std::function<void()>& AOpen,
                              const std::function<void(QDialog&)>& AUser) {
    bool reached = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        reached = true;
        ASSERT_NE(dialog, nullptr) << "a modal dialog is open";
        AUser(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    AOpen();
    EXPECT_TRUE(reached) << "the dialog was shown";
}
