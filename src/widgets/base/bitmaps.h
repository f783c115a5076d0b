#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

// Pictures of the visual parts: loading them from the program's resources, scaling them to
// the screen and fitting them into boxes and strips.
//
// A picture is a resource of type BITMAP (":/BITMAP/<name>", a PNG file). Its alpha
// channel is its transparency, so every picture loaded is drawn transparent.

// The picture of the named BITMAP resource; raises EqvResourceNotFound when there is no
// such resource and EqvStreamError when it is no picture.
QPixmap LoadBitmapResource(const QString& AResourceName);
// The same; the name the union-operator images are loaded by.
QPixmap LoadTransparentBitmap(const QString& AResourceName);

// Scales ABitmap from 96 dots per inch to the screen's (qvScreenPixelsPerInch): width and
// height times the factor, rounded, smoothly resampled. Nothing at 96 dots per inch or for
// a null picture.
void ScaleBitmapToScreenDPI(QPixmap& ABitmap);

// Makes ABitmap AWidth x AHeight pixels of ABackground with the picture it held scaled
// into it, keeping its aspect ratio: a picture wider than high fills the width and is
// centred vertically, any other fills the height and is centred horizontally (integer
// arithmetic throughout). Nothing for a null picture.
void FitBitmapToBox(QPixmap& ABitmap, int AWidth, int AHeight, const QColor& ABackground);

// AStrip holds AFrameCount frames of equal width side by side; the result holds each frame
// fitted (FitBitmapToBox, on transparent pixels) into AFrameWidth x AFrameHeight, in the
// same order. A frame count of 0 or less gives a null picture.
QPixmap ResizeBitmapStrip(const QPixmap& AStrip, int AFrameCount, int AFrameWidth,
                          int AFrameHeight);
