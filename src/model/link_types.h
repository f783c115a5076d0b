#pragma once

// Where the condition of a link is written: in the ON clause of its owner datasource,
// or among the WHERE conditions (joins written the old way).
enum TqvQueryBuilderLinkPlace { lpFrom, lpWhere };

// One side of a link: ltOuter keeps every row of that side's datasource.
enum TqvQueryBuilderLinkSideType { ltInner, ltOuter };

// How many rows of a side match one row of the other, from the schema's foreign keys.
enum TqvQueryBuilderLinkCardinality { qblcUnknown, qblcOne, qblcMany };

// The join a link made by dragging a field onto another box starts with.
enum TqvQueryBuilderDefaultLinkType { dltLeft, dltRight, dltInner, dltFull };
