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
