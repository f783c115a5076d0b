#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPixmap>

#include <functional>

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
