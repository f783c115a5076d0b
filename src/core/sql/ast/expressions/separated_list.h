#pragma once

class TastNodeWithList;
class TSQLBuilder;
class TSQLBuilderItemsListFormat;
class TSQLBuilderSelectFormat;

// Writes the items of AList with the separator that AList->MakeSeparator (ABuilder,
// AListFormat, AFormat) describes between every two of them: "," and a space of
// kqvBreakInList without a list format, otherwise laid out as the list format asks. The
// separator is written straight to the builder unless the dialect binds an extender to
// one of the node classes it is made of; then it is made and written as nodes.
void qvBuildSeparatedList(TastNodeWithList* AList, TSQLBuilder* ABuilder,
                          const TSQLBuilderSelectFormat* AFormat,
                          const TSQLBuilderItemsListFormat* AListFormat);
