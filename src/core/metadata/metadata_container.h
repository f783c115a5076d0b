#pragma once

#include "platform/runtime/object.h"

#include <memory>

class TqvBaseSQLContext;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;

// The in-memory database schema of one SQL context. It holds the default database and
// the default schemas of the connection, which object names leave out when the
// builder's ObjectPrefixSkipping asks for it. The schema objects themselves, loading
// and the XML form belong to this class as well and are added with them.
class TqvMetadataContainer : public TqvObject {
public:
    explicit TqvMetadataContainer(TqvBaseSQLContext* ASQLContext);
    ~TqvMetadataContainer() override;
    TqvMetadataContainer(const TqvMetadataContainer&) = delete;
    TqvMetadataContainer& operator=(const TqvMetadataContainer&) = delete;

    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }

    // Owned; empty at start.
    TSQLQualifiedName* DefaultDatabaseName() const { return fDefaultDatabaseName.get(); }
    // Copies AValue; null clears; the container's own name leaves it unchanged.
    void SetDefaultDatabaseName(const TSQLQualifiedName* AValue);
    // Owned; empty at start.
    TSQLIdentifiersCollection* DefaultSchemaNames() const { return fDefaultSchemaNames.get(); }
    // Copies AValue; null clears; the container's own collection leaves it unchanged.
    void SetDefaultSchemaNames(const TSQLIdentifiersCollection* AValue);

private:
    TqvBaseSQLContext* fSQLContext;
    std::unique_ptr<TSQLQualifiedName> fDefaultDatabaseName;
    std::unique_ptr<TSQLIdentifiersCollection> fDefaultSchemaNames;
};
