#include "widgets/trees/metadata_tree.h"

TqvTreeViewMetadata::TqvTreeViewMetadata(QWidget* AParent)
    : TqvTreeViewBase(AParent) {}
