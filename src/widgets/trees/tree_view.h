#pragma once

#include "widgets/base/tree_view_base.h"

#include <QIcon>

class IqvQueryBuilderSite;
class TqvImageList;

// Base of the component's two side trees: each belongs to one component and shows what
// that component holds.
class TqvTreeView : public TqvTreeViewBase {
    Q_OBJECT

public:
    TqvTreeView(IqvQueryBuilderSite& AQueryBuilder, QWidget* AParent);

    IqvQueryBuilderSite& QueryBuilder() const { return fQueryBuilder; }

    // The image of that index as an icon; a null icon without list or outside it.
    static QIcon NodeIcon(const TqvImageList* AImages, int AIndex);

private:
    IqvQueryBuilderSite& fQueryBuilder;
};
