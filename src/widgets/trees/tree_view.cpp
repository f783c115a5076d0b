#include "widgets/trees/tree_view.h"

#include "widgets/base/image_list.h"

#include <QIcon>

TqvTreeView::TqvTreeView(IqvQueryBuilderSite& AQueryBuilder, QWidget* AParent)
    : TqvTreeViewBase(AParent)
    , fQueryBuilder(AQueryBuilder) {}

QIcon TqvTreeView::NodeIcon(const TqvImageList* AImages, int AIndex) {
    if (!AImages || AIndex < 0 || AIndex >= AImages->Count())
        return QIcon();
    return QIcon(AImages->Image(AIndex));
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_tree_view.cpp"
