#pragma once

// Saving what a visual test shows, so that a person can look at it: PNG files in the
// build tree's screenshots folder (QV_SCREENSHOT_DIR).

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// The folder, made when missing.
inline QString qvScreenshotDir() {
    const QString dir = QStringLiteral(QV_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    return dir;
}

// Saves APicture as <AName>.png in the folder and returns the file's path; a picture
// that cannot be written fails the test.
inline QString qvSaveScreenshot(const QImage& APicture, const QString& AName) {
    const QString path = qvScreenshotDir() + QLatin1Char('/') + AName + QStringLiteral(".png");
    EXPECT_TRUE(APicture.save(path, "PNG")) << path.toStdString();
    return path;
}

inline QString qvSaveScreenshot(const QPixmap& APicture, const QString& AName) {
    return qvSaveScreenshot(APicture.toImage(), AName);
}

// What AWidget shows (grab()), saved as above.
inline QString qvSaveScreenshot(QWidget& AWidget, const QString& AName) {
    return qvSaveScreenshot(AWidget.grab(), AName);
}
