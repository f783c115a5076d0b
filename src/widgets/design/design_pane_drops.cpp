// What the design pane accepts by drag and drop: schema objects from the component's
// schema lists, and text from other programs while the component's OLEDragDrop is on.
// Field drags between boxes are the field lists' business and are refused here.

#include "widgets/design/design_pane.h"

#include "model/union_sub_query.h"
#include "widgets/application.h"
#include "widgets/base/drag_data.h"
#include "widgets/design/fields_list.h"
#include "widgets/design/metadata_drag_data.h"
#include "widgets/query_builder_site.h"

#include <QDragEnterEvent>
#include <QDropEvent>

bool TqvQueryBuilderWorkArea::AcceptsDrag(const QMimeData* AData) const {
    if (!fUnionSubQuery || !fQueryBuilder || !AData)
        return false;
    if (qobject_cast<const TqvFieldDragData*>(AData))
        return false;
    if (auto* object = qobject_cast<const TqvMetadataDragData*>(AData))
        return object->MetadataObject() != nullptr;
    return fQueryBuilder->Look().DesignPane.OLEDragDrop && HasUnicodeText(AData);
}

void TqvQueryBuilderWorkArea::DropAt(const QMimeData* AData, const QPoint& APoint) {
    if (!AcceptsDrag(AData))
        return;
    // New boxes are placed in the scrolled area, so that they land under the drop point.
    const QPoint place = APoint + QPoint(HorzPosition(), VertPosition());
    // A text that is no FROM item must not escape into the drag source's event loop.
    try {
        if (auto* object = qobject_cast<const TqvMetadataDragData*>(AData))
            fUnionSubQuery->AddObjectUI(object->MetadataObject(), place);
        else
            fUnionSubQuery->AddFromExpressionAt(AData->text(), QString(), place);
    } catch (...) {
        qvHandleException(std::current_exception());
    }
}

void TqvQueryBuilderWorkArea::dragEnterEvent(QDragEnterEvent* AEvent) {
    dragMoveEvent(AEvent);
}

void TqvQueryBuilderWorkArea::dragMoveEvent(QDragMoveEvent* AEvent) {
    if (AcceptsDrag(AEvent->mimeData()))
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TqvQueryBuilderWorkArea::dropEvent(QDropEvent* AEvent) {
    if (!AcceptsDrag(AEvent->mimeData())) {
        AEvent->ignore();
        return;
    }
    AEvent->acceptProposedAction();
    DropAt(AEvent->mimeData(), AEvent->position().toPoint());
}
