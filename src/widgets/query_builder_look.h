#pragma once

// Value types of the query-builder component's look properties.

// Frame of the side panels and of the union pages.
enum TqvBorderStyle { qbbs3D, qbbsFlat, qbbsUltraFlat, qbbsNone };

// Corner of the union navigation bar in a sub-query's tab.
enum TqvUnionNavBarPosition { unbTopRight, unbTopLeft, unbBottomRight, unbBottomLeft };

// Placement of the design pane's background picture.
enum TqvBkImagePos { bkipTopLeft, bkipTile };

// Look of the sub-query tabs.
enum TqvTabStyle { tsTabs, tsButtons, tsFlatButtons };
