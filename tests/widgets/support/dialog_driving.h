#pragma once

// Finding a dialog's controls by name and pressing them, as a user would.

#include <QAbstractButton>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

// The control named AName inside AParent; a missing one fails the test.
template <typename T>
T* qvControl(QWidget& AParent, const char* AName) {
    T* control = AParent.findChild<T*>(QString::fromLatin1(AName));
    EXPECT_NE(control, nullptr) << AName;
    return control;
}

// Clicks the button named AName inside AParent.
inline void qvClickButton(QWidget& AParent, const char* AName) {
    QTest::mouseClick(qvControl<QAbstractButton>(AParent, AName), Qt::LeftButton);
}

// Clicks the check box or radio button named AName inside AParent on its indicator: a
// button stretched wider than its text takes no clicks beside the text.
inline void qvClickIndicator(QWidget& AParent, const char* AName) {
    QWidget* box = qvControl<QWidget>(AParent, AName);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                      QPoint(box->height() / 2, box->height() / 2));
}

// Selects the whole text of the edit named AName inside AParent and types AText over it.
inline void qvRetype(QWidget& AParent, const char* AName, const QString& AText) {
    QWidget* edit = qvControl<QWidget>(AParent, AName);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, AText);
}

// The state of the check box or radio button named AName inside AParent.
inline bool qvIsChecked(QWidget& AParent, const char* AName) {
    return qvControl<QAbstractButton>(AParent, AName)->isChecked();
}

inline bool qvIsEnabled(QWidget& AParent, const char* AName) {
    return qvControl<QWidget>(AParent, AName)->isEnabled();
}

// The text of the edit named AName inside AParent.
inline QString qvEditText(QWidget& AParent, const char* AName) {
    return qvControl<QLineEdit>(AParent, AName)->text();
}
