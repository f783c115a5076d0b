#include "widgets/design/metadata_drag_data.h"

TqvMetadataDragData::TqvMetadataDragData(TqvMetadataObject* AObject)
    : fObject(AObject) {}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_metadata_drag_data.cpp"
