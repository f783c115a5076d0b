#pragma once

#include "core/metadata/metadata_base.h"
#include "platform/runtime/method.h"

#include <memory>
#include <vector>

class TastTokenIdentifier;
class TqvMetadataContainer;
class TqvMetadataObject;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;

// A handler told about one schema object of a container.
using TqvMetadataObjectNotification =
    TqvMethod<void(TqvMetadataContainer* ASender, TqvMetadataObject* AObject)>;

// The in-memory database schema of one SQL context: the schema objects, in the order
// they were added, and the default database and default schemas of the connection,
// which object names leave out when the builder's ObjectPrefixSkipping asks for it.
class TqvMetadataContainer : public TqvMetadataBase {
public:
    explicit TqvMetadataContainer(TqvBaseSQLContext* ASQLContext);
    ~TqvMetadataContainer() override;

    // A container has no parent; AParent must be null.
    std::unique_ptr<TqvMetadataBase> NewInstance(TqvMetadataBase* AParent,
                                                 TqvBaseSQLContext* ASQLContext) const override;

    // Owned; empty at start.
    TSQLQualifiedName* DefaultDatabaseName() const { return fDefaultDatabaseName.get(); }
    // Copies AValue; null clears; the container's own name leaves it unchanged.
    void SetDefaultDatabaseName(const TSQLQualifiedName* AValue);
    // Owned; empty at start.
    TSQLIdentifiersCollection* DefaultSchemaNames() const { return fDefaultSchemaNames.get(); }
    // Copies AValue; null clears; the container's own collection leaves it unchanged.
    void SetDefaultSchemaNames(const TSQLIdentifiersCollection* AValue);

    // ---- schema objects (owned) ----

    int Count() const { return int(fItems.size()); }
    TqvMetadataObject* GetItems(int AIndex) const;
    int IndexOf(const TqvMetadataObject* AObject) const;
    // Takes over an object created with this container as parent; answers its index.
    int Add(std::unique_ptr<TqvMetadataObject> AObject);
    // Hands a held object back to the caller without freeing it.
    std::unique_ptr<TqvMetadataObject> Extract(TqvMetadataObject* AObject);
    // Frees a held object; answers its former index.
    int Remove(TqvMetadataObject* AObject);

    // The first object (of any kind) whose name, schema and database equal the given
    // ones by the context's rules (IsNameEqual); null when none does.
    TqvMetadataObject* FindObjectByName(const TastTokenIdentifier* AName,
                                        const TastTokenIdentifier* ASchema,
                                        const TSQLQualifiedName* ADatabase) const;

    // ---- loading switches and events ----

    // While set, schema objects do not ask the server for their fields on their own.
    bool WorkOffline() const { return fWorkOffline; }
    void SetWorkOffline(bool AValue) { fWorkOffline = AValue; }
    // The object list or an object's name changed since the last update
    // notification; OnUpdated handlers still see it set.
    bool ObjectsUpdated() const { return fObjectsUpdated; }
    void SetObjectsUpdated() { fObjectsUpdated = true; }
    // Fired by an object before and after it loads its fields.
    const TqvMetadataObjectNotification& OnObjectMetadataLoading() const {
        return fOnObjectMetadataLoading;
    }
    void SetOnObjectMetadataLoading(const TqvMetadataObjectNotification& AValue) {
        fOnObjectMetadataLoading = AValue;
    }
    const TqvMetadataObjectNotification& OnObjectMetadataLoaded() const {
        return fOnObjectMetadataLoaded;
    }
    void SetOnObjectMetadataLoaded(const TqvMetadataObjectNotification& AValue) {
        fOnObjectMetadataLoaded = AValue;
    }

protected:
    // Clears ObjectsUpdated after the notification went out.
    void DoUpdated() override;

private:
    void CheckHolds(const TqvMetadataObject* AObject) const;

    std::unique_ptr<TSQLQualifiedName> fDefaultDatabaseName;
    std::unique_ptr<TSQLIdentifiersCollection> fDefaultSchemaNames;
    bool fWorkOffline = false;
    bool fObjectsUpdated = false;
    TqvMetadataObjectNotification fOnObjectMetadataLoading;
    TqvMetadataObjectNotification fOnObjectMetadataLoaded;
    std::vector<std::unique_ptr<TqvMetadataObject>> fItems;
};
