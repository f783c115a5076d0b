// An object's columns read from the RDB$ catalog. A column on a domain of the user's (one whose
// name does not start with RDB$) has the domain's name as its type, the others the catalog's
// name of their type.

#include "dialects/firebird/firebird_syntax_provider.h"

#include "core/metadata/catalog/catalog_interbase.h"

namespace {

const QString kFieldType =
    QStringLiteral("iif(r.RDB$FIELD_SOURCE starting 'RDB$',tn.RDB$TYPE_NAME,r.RDB$FIELD_SOURCE)");

} // namespace

QString TqvFirebirdSyntaxProvider::DefaultValueOf(const QString& ADefaultSource) {
    return InterBaseDefaultValueOf(ADefaultSource);
}

QString TqvFirebirdSyntaxProvider::FieldsQuery(const QString& AObjectName) {
    return InterBaseFieldsQuery(kFieldType, AObjectName);
}

void TqvFirebirdSyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext,
                                                              QObject* AConnection,
                                                              TqvMetadataObject* AMetadataObject) {
    LoadInterBaseFields(ASQLContext, AConnection, AMetadataObject, kFieldType);
}
