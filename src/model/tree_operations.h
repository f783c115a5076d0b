#pragma once

#include "core/sql/ast/node_base.h"
#include "model/model_types.h"

class TqvNewFieldName;
class TqvQueryBuilderControlOwner;
template <typename TValue>
class TqvWideStringDictionary;
using TqvFieldRenames = TqvWideStringDictionary<TqvNewFieldName>;

// Whole-tree passes the model runs over the syntax trees it keeps, taking and giving
// the model's lists. They walk the children a node enumerates (GetMyChildren), so they
// never enter a sub-query proxy.

// Calls the column-prefix hook of every node below ANode, and of ANode itself when
// ARestore is set.
void qvRestoreColumnPrefixRecursive(TastNodeBase* ANode, bool ARestore);

// Appends every column reference of the subtree (ANode included) in tree order.
void qvGetReferencedColumnsRecursive(TastNodeBase* ANode, TqvColumnsList& AList);

// Whether qvGetReferencedColumnsRecursive would find any column: it stops at the first.
bool qvReferencesAnyColumn(const TastNodeBase* ANode);

// Appends, in tree order, the FROM sources that the column and object references of the
// subtree are bound to, each once.
void qvGetReferencedDatasourcesRecursive(TastNodeBase* ANode, TqvFromSourcesList& AList);

// Re-binds every reference of the subtree from AFrom to ATo; a one-part column name
// found in AFieldRenames (may be null) takes the new name.
void qvReplaceReferencesToDatasourceRecursive(TastNodeBase* ANode, TSQLFromSource* AFrom,
                                              TSQLFromSource* ATo, TqvFieldRenames* AFieldRenames);

// Appends the children of ANode as one block, then recurses into each child in order.
// Without ALookAtSubqueries a sub-select is listed but not entered.
void qvGetMyChildrenRecursive(const TastNodeBase* ANode, TastNodeBaseList& AList,
                              bool ALookAtSubqueries);

// The query fix-up pass over the subtree, with the common table expressions and FROM
// sources visible where the subtree stands.
void qvPrepareAndFixupRecursive(TastNodeBase* ANode, const TqvCteItemsList& ACTEList,
                                const TqvFromSourcesList& AFromSourcesList);

// What qvRestoreColumnPrefixRecursive(ANode, true) and then qvPrepareAndFixupRecursive do,
// in two steps with one walk fewer: first the prefixes are restored and the bindings
// cleared, then (after the context is gathered) the fix-up binds.
void qvRestorePrefixesForFixup(TastNodeBase* ANode);
void qvFixupRestored(TastNodeBase* ANode, const TqvCteItemsList& ACTEList,
                     const TqvFromSourcesList& AFromSourcesList);

// The fix-up pass over ANode with the common table expressions and FROM sources that
// AObject gathers (GatherPrepareAndFixupContext).
void qvPrepareAndFixupAt(TqvQueryBuilderControlOwner* AObject, TastNodeBase* ANode,
                         bool AInclParentQueryFromSources);
