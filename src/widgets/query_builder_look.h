#pragma once

#include "model/query_part.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// The look of the query-builder component's controls: the value types of its look
// properties and the values themselves, grouped by the controls that show them.

// Frame of the side panels and of the union pages.
enum TqvBorderStyle { qbbs3D, qbbsFlat, qbbsUltraFlat, qbbsNone };

// Corner of the union navigation bar in a sub-query's tab.
enum TqvUnionNavBarPosition { unbTopRight, unbTopLeft, unbBottomRight, unbBottomLeft };

// Placement of the design pane's background picture.
enum TqvBkImagePos { bkipTopLeft, bkipTile };

// Look of the sub-query tabs.
enum TqvTabStyle { tsTabs, tsButtons, tsFlatButtons };

// The side panels of the two trees, their frames and splitters.
struct TqvSidePanelsLook {
    // The frame's colour serves qbbsUltraFlat.
    int BorderWidth = 0;
    TqvBorderStyle BorderStyle = qbbs3D;
    QColor BorderColor{0, 0, 0x80};
    int TreeSplitterWidth = 3;
    // The schema tree goes left and the structure tree right.
    bool SwapSidePanels = false;
    // Both trees.
    QFont TreeFont;
};

// The design pane: background, box snapping, drops from other programs.
struct TqvDesignPaneLook {
    QImage BkImage;
    TqvBkImagePos BkImagePos = bkipTopLeft;
    QColor BkColor;
    // Boxes snap to a grid of GridSize pixels (0 to 100) when moved.
    bool SnapToGrid = true;
    int GridSize = 2;
    // The pane accepts text dropped from other programs.
    bool OLEDragDrop = false;
};

// The datasource boxes and their field lists.
struct TqvDatasourceBoxLook {
    QColor TableColor;
    QFont TableFont;
};

// The sub-query tabs and the union navigation bar on each of them.
struct TqvTabsLook {
    bool TabHotTrack = false;
    TqvTabStyle TabStyle = tsTabs;
    QColor SubqueriesTabColor;
    TqvUnionNavBarPosition UnionNavBarPosition = unbTopRight;
    // Which sub-query tabs are shown.
    TqvQueryPart FilterTabsByActiveQueryPart = qvqpQuery;
};

// The union pages: the split between the design pane and the select-list grid.
struct TqvUnionPagesLook {
    // Thickness of the splitter between design pane and grid (and of the side splitters
    // when the controls are made).
    int SplitterHeight = 3;
    // Used while no union page exists.
    bool ColumnsPaneVisible = true;
    int DefColumnsPaneHeight = 0;
    // The grid-pane height handed to union parts made later.
    int ColumnsPaneHeightTmp = 0;
    // Share of the grid in a new union page.
    double DefColumnsPaneRatio = 0.3;
};

// The select-list grids.
struct TqvSelectListGridLook {
    QFont GridFont;
    QColor GridColor;
    QColor GridAlternateRowColor;
};

// Everything the component's look properties store. The system colours are read from the
// application's palette when the look is made; an invalid colour means none of its own.
struct TqvQueryBuilderLook {
    TqvQueryBuilderLook();

    TqvSidePanelsLook SidePanels;
    TqvDesignPaneLook DesignPane;
    TqvDatasourceBoxLook DatasourceBoxes;
    TqvTabsLook Tabs;
    TqvUnionPagesLook UnionPages;
    TqvSelectListGridLook Grid;
};
