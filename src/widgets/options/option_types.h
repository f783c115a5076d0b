#pragma once

#include "core/foundation/updatable_persistent.h"
#include "core/sql/builder/update_helpers.h"

#include <QColor>
#include <QFlags>
#include <QMetaObject>
#include <QObject>
#include <QPixmap>

#include <functional>

// ---- value types of the option classes ----

// Colours are QColor values. An invalid QColor means "no colour of its own": the
// control keeps the colour it would have anyway. System colours are read from the
// application's palette when an option object is made.
QColor qvNoColor();
QColor qvWindowColor();
QColor qvGrayTextColor();

// Where a child control sits inside its parent.
enum TqvAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

// Text styles of a font, combinable.
enum TqvFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
using TqvFontStyles = QFlags<TqvFontStyle>;
Q_DECLARE_OPERATORS_FOR_FLAGS(TqvFontStyles)

// A pixel count given for 96 dots per inch, scaled to the primary screen (unchanged
// without a screen).
int qvScaleByScreenDPI(int APixels);

// ---- image lists ----

// A list of equally sized images that trees, dialogs and boxes pick from by index. Option
// objects only refer to a list; whoever made it frees it.
class TqvImageList : public QObject {
    Q_OBJECT

public:
    explicit TqvImageList(QObject* AParent = nullptr)
        : QObject(AParent) {}

    int Count() const { return static_cast<int>(fImages.size()); }
    void Add(const QPixmap& AImage) { fImages.append(AImage); }
    // An empty pixmap for an index outside the list.
    QPixmap Image(int AIndex) const { return fImages.value(AIndex); }

private:
    QList<QPixmap> fImages;
};

// An option's reference to an image list: when the list is destroyed the reference
// becomes null and the option is told (AOnCleared), as if null had been written.
class TqvImageListRef {
public:
    explicit TqvImageListRef(std::function<void()> AOnCleared)
        : fOnCleared(std::move(AOnCleared)) {}
    TqvImageListRef(const TqvImageListRef&) = delete;
    TqvImageListRef& operator=(const TqvImageListRef&) = delete;
    ~TqvImageListRef() { QObject::disconnect(fDestroyed); }

    TqvImageList* Get() const { return fList; }
    // Moves the destruction watch from the old list to the new one; False when unchanged.
    bool Set(TqvImageList* AValue);

private:
    TqvImageList* fList = nullptr;
    QMetaObject::Connection fDestroyed;
    std::function<void()> fOnCleared;
};
