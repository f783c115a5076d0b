#pragma once

#include "widgets/base/image_list.h"

#include <QPixmap>
#include <QString>

#include <memory>

// The pictures of the query builder's controls, loaded once by the widgets' start-up from
// the BITMAP resources of the same names and freed by its shutdown. All but the union-add
// picture are scaled to the screen's resolution when they are loaded.
enum TqvBuilderBitmap {
    bbLinkCardinalityOne,        // QVQBLINKCARDINALITYONE: link end mark "one"
    bbLinkCardinalityMany,       // QVQBLINKCARDINALITYMANY: link end mark "many"
    bbDatasourceFilter,          // QVQBDATASOURCE_FILTER: magnifier of a box's filter
    bbDatasourceFilterClear,     // QVQBDATASOURCE_FILTER_CLEAR: clears a set filter
    bbDatasourceFilterClearGray, // QVQBDATASOURCE_FILTER_CLEAR_GRAY: while it is empty
    bbDatasourceFilterCollapse,  // QVQBDATASOURCE_FILTER_COLLAPSE: the filter bar's glyph
    bbFieldMarkPrimaryKey,       // QVQBFIELDMARK_PRIMARYKEY: primary-key mark of a field
    bbShowUncheckedField,        // SHOW_UNCHECKED_FIELD: a datasource menu item
    bbDatasourceCollapse,        // QVQBDATASOURCE_COLLAPSE: collapses an expanded box
    bbDatasourceExpand,          // QVQBDATASOURCE_EXPAND: expands a collapsed box
    bbUnionAdd,                  // QVQBUNION_ADD: adds a union part (not scaled)
    bbLink                       // QVQBLINK: a box's add-linked-object button
};
constexpr int kqvBuilderBitmapCount = bbLink + 1;

// The resource name of a picture.
QString qvBuilderBitmapName(TqvBuilderBitmap ABitmap);
// A loaded picture; raises EqvException before the widgets' start-up.
const QPixmap& qvBuilderBitmap(TqvBuilderBitmap ABitmap);

// The images of the linked-objects menus of a box.
enum TqvLinkEndImage { leiToReferenced, leiToReferencing };
// The images of the database-schema tree.
enum TqvMetadataTreeImage {
    mtiDatabase,
    mtiProcedure,
    mtiSchema,
    mtiSynonym,
    mtiTable,
    mtiView,
    mtiFolder
};

// New image lists of those images (QVQBLINKTOREFERENCED, QVQBLINKTOREFERENCING; and
// QVQBTREEDATABASE .. QVQBTREEFOLDER), white pixels made transparent, not scaled.
std::unique_ptr<TqvImageList> CreateLinkEndImageList();
std::unique_ptr<TqvImageList> CreateMetadataTreeImageList();
// The lists the start-up made; raise EqvException before it.
TqvImageList* qvLinkEndImageList();
TqvImageList* qvMetadataTreeImageList();

// Loads and frees the pictures and lists above (the widgets' start-up and shutdown). A
// missing picture raises, and nothing is kept from a failed load.
void qvLoadBuilderImages();
void qvFreeBuilderImages();
