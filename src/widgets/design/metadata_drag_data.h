#pragma once

#include <QMimeData>

class TqvMetadataObject;

// What a schema object dragged from one of the component's schema lists carries onto a
// design pane: the object, or none for an entry that stands for no object (a folder).
// The object belongs to the component's metadata container and must outlive the drag.
class TqvMetadataDragData : public QMimeData {
    Q_OBJECT

public:
    explicit TqvMetadataDragData(TqvMetadataObject* AObject);
    TqvMetadataObject* MetadataObject() const { return fObject; }

private:
    TqvMetadataObject* fObject;
};
