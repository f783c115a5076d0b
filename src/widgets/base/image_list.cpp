#include "widgets/base/image_list.h"

bool TqvImageListRef::Set(TqvImageList* AValue) {
    if (fList == AValue)
        return false;
    QObject::disconnect(fDestroyed);
    fDestroyed = {};
    fList = AValue;
    if (fList != nullptr)
        fDestroyed = QObject::connect(fList, &QObject::destroyed, [this] {
            fList = nullptr;
            fDestroyed = {};
            fOnCleared();
        });
    return true;
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_image_list.cpp"
