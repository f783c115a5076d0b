// An object's columns read from the RDB$ catalog, each with the catalog's name of its type.

#include "dialects/interbase/interbase_syntax_provider.h"

#include "core/metadata/catalog/catalog_interbase.h"

namespace {

const QString kFieldType = QStringLiteral("tn.RDB$TYPE_NAME");

} // namespace

QString TqvIBSyntaxProvider::DefaultValueOf(const QString& ADefaultSource) {
    return InterBaseDefaultValueOf(ADefaultSource);
}

QString TqvIBSyntaxProvider::FieldsQuery(const QString& AObjectName) {
    return InterBaseFieldsQuery(kFieldType, AObjectName);
}

void TqvIBSyntaxProvider::LoadFieldsForObjectFromServer(TqvBaseSQLContext* ASQLContext,
                                                        QObject* AConnection,
                                                        TqvMetadataObject* AMetadataObject) {
    LoadInterBaseFields(ASQLContext, AConnection, AMetadataObject, kFieldType);
}
