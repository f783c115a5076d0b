#pragma once

#include "widgets/base/tree_view_base.h"

// The query-structure tree of the component's structure side panel.
class TqvTreeViewQueryStructure : public TqvTreeViewBase {
    Q_OBJECT

public:
    explicit TqvTreeViewQueryStructure(QWidget* AParent = nullptr);
};
