#pragma once

#include <memory>

class TqvBaseSQLContext;
class TqvMetadataFieldsList;

// The output fields that FROM sources, WITH items and query blocks keep for the fix-up
// pass, made in AContext on first use: most nodes a parse makes never need theirs.
TqvMetadataFieldsList* qvAstOutputFields(std::unique_ptr<TqvMetadataFieldsList>& AFields,
                                         TqvBaseSQLContext* AContext);
// The same for a list that may be shared.
TqvMetadataFieldsList* qvAstOutputFields(std::shared_ptr<TqvMetadataFieldsList>& AFields,
                                         TqvBaseSQLContext* AContext);
