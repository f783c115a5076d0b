#include "widgets/design/metadata_drag_data.h"

TqvMetadataDragData::TqvMetadataDragData(TqvMetadataObject* AObject)
    : fObject(AObject) {}
