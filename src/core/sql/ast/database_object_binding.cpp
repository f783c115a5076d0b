// What a database-object name does once the fix-up bound it to a FROM source: its
// comparison tokens, its statistics, the restoring of its prefixes and the references
// the query model re-points.

#include "core/sql/ast/qualified_name.h"

#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/query_stats.h"

#include <algorithm>

bool TSQLDatabaseObject::IsOwnNameOfSource() const {
    return Datasource && Datasource->SourceName() == this;
}

void TSQLDatabaseObject::GetAllTokensToCompare(std::vector<TastToken*>& AList) const {
    if (Datasource && !IsOwnNameOfSource())
        Datasource->GetPrefixTokensToCompare(AList);
    TSQLQualifiedName::GetAllTokensToCompare(AList);
}

int TSQLDatabaseObject::CalcStatistics() {
    const int merged = TSQLQualifiedName::CalcStatistics();
    return Datasource ? merged + Datasource->AddUsedObjectTo(UsedDatabaseObjects()) : merged;
}

void TSQLDatabaseObject::RestoreColumnPrefix() {
    if (!Datasource || IsOwnNameOfSource())
        return;
    Datasource->AddPrefixTo(this);
    Datasource = nullptr;
}

void TSQLDatabaseObject::GetReferencedDatasources(TSQLFromSourcesList& AList) {
    if (Datasource && std::find(AList.begin(), AList.end(), Datasource) == AList.end())
        AList.push_back(Datasource);
}

bool TSQLDatabaseObject::ReplaceReferencesToDatasource(TSQLFromSource* AFrom, TSQLFromSource* ATo,
                                                       const TqvFieldRenames*) {
    if (Datasource != AFrom)
        return false;
    Datasource = ATo;
    return true;
}
