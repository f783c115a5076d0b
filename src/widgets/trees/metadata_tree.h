#pragma once

#include "widgets/base/tree_view_base.h"

// The database-schema tree of the component's schema side panel.
class TqvTreeViewMetadata : public TqvTreeViewBase {
    Q_OBJECT

public:
    explicit TqvTreeViewMetadata(QWidget* AParent = nullptr);
};
