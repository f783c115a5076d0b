#include "widgets/trees/query_structure_tree.h"

TqvTreeViewQueryStructure::TqvTreeViewQueryStructure(QWidget* AParent)
    : TqvTreeViewBase(AParent) {}
