#pragma once

#include "core/metadata/metadata_base.h"
#include "core/metadata/metadata_events.h"
#include "core/metadata/metadata_object.h"

#include <QString>

#include <atomic>
#include <memory>
#include <unordered_set>
#include <vector>

class QRecursiveMutex;
class TastTokenIdentifier;
class TqvMetadataFilter;
class TqvMetadataObjectHash;
class TqvMetadataQualifiedNamesList;
class TqvMetadataRelation;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;

// The in-memory database schema of one SQL context: the schema objects, in the order
// they were added, with a name hash for lookups; the default database and default
// schemas of the connection, which object names leave out when the builder's
// ObjectPrefixSkipping asks for it; the names of custom aggregate functions; and the
// switches and events that steer loading. It saves to and reads from the metadata
// XML.
//
// Threads: the container is used by one thread at a time. Its lock is held only
// around changes of the object list; AbortMetadataLoading is the one operation meant
// to be called from another thread.
class TqvMetadataContainer : public TqvMetadataBase {
public:
    explicit TqvMetadataContainer(TqvBaseSQLContext* ASQLContext);
    ~TqvMetadataContainer() override;

    // A container has no parent; AParent must be null.
    std::unique_ptr<TqvMetadataBase> NewInstance(TqvMetadataBase* AParent,
                                                 TqvBaseSQLContext* ASQLContext) const override;

    // ---- defaults and custom aggregates ----

    // Owned; empty at start.
    TSQLQualifiedName* DefaultDatabaseName() const { return fDefaultDatabaseName.get(); }
    // Copies AValue; null clears; the container's own name leaves it unchanged.
    void SetDefaultDatabaseName(const TSQLQualifiedName* AValue);
    // As the context's expression builder writes it; the setter reads a name as written.
    QString DefaultDatabaseNameStr() const;
    void SetDefaultDatabaseNameStr(const QString& AValue);
    // Owned; empty at start.
    TSQLIdentifiersCollection* DefaultSchemaNames() const { return fDefaultSchemaNames.get(); }
    // Copies AValue; null clears; the container's own collection leaves it unchanged.
    void SetDefaultSchemaNames(const TSQLIdentifiersCollection* AValue);
    // The default schemas joined by ";". Setting adds the pieces of the text, cut at
    // every ";" outside the dialect's quotes, after the existing schemas; the current
    // text changes nothing.
    QString DefaultSchemaNamesStr() const;
    void SetDefaultSchemaNamesStr(const QString& AValue);
    // Owned; the container's Clear leaves it.
    TqvMetadataQualifiedNamesList* CustomAggregateFunctions() const {
        return fCustomAggregateFunctions.get();
    }
    // Copies AValue; null clears; the own list changes nothing.
    void SetCustomAggregateFunctions(const TqvMetadataQualifiedNamesList* AValue);

    // ---- schema objects (owned) ----

    int Count() const { return int(fItems.size()); }
    int Capacity() const { return int(fItems.capacity()); }
    // Only grows.
    void SetCapacity(int AValue);
    TqvMetadataObject* GetItems(int AIndex) const;
    int IndexOf(const TqvMetadataObject* AObject) const;
    // True while the object list holds AObject (constant time).
    bool Holds(const TqvMetadataObject* AObject) const;
    // The same by address alone, for a pointer that may outlive its object: it is never
    // followed (constant time).
    bool HoldsAddress(const TqvMetadataObject* AObject) const {
        return fHeldAddresses.contains(AObject);
    }

    // Each change of the list reports the object (added, extracting or removing: the
    // single handler, then the multicast event) and ends with NotifyUpdated.

    // Takes over an object created with this container as parent; answers its index.
    int Add(std::unique_ptr<TqvMetadataObject> AObject);
    void Insert(int AIndex, std::unique_ptr<TqvMetadataObject> AObject);
    // Hands a held object back to the caller without freeing it.
    std::unique_ptr<TqvMetadataObject> Extract(TqvMetadataObject* AObject);
    // Frees a held object; answers its former index.
    int Remove(TqvMetadataObject* AObject);
    void Delete(int AIndex);
    // Frees every object (reported as removing, last first), clears the default
    // database and schemas and Loaded; the custom aggregate names remain.
    void Clear();
    void Move(int ACurIndex, int ANewIndex);
    // By database, schema and name, by the context's rules; stable.
    void SortByNames();

    // ---- adding objects (each answers the new object, already added) ----

    // AClass: &qvNewMetadataObject<TqvMetadataTable> and so on. Null parts clear.
    TqvMetadataObject* AddObject(const TastTokenIdentifier* ASchema,
                                 const TastTokenIdentifier* AName, TqvMetadataObjectClass AClass,
                                 bool ASystem, const TSQLQualifiedName* ADatabase);
    // Name, schema and database split off AFullName; without a database the default
    // database is used.
    TqvMetadataObject* AddObject(const TSQLQualifiedName* AFullName, TqvMetadataObjectClass AClass,
                                 bool ASystem);
    // AFullName (not empty) read as a name as written.
    TqvMetadataObject* AddObject(const QString& AFullName, TqvMetadataObjectClass AClass,
                                 bool ASystem);

    TqvMetadataTable* AddTable(const TastTokenIdentifier* ASchema, const TastTokenIdentifier* AName,
                               bool ASystem, const TSQLQualifiedName* ADatabase);
    TqvMetadataTable* AddTable(const TSQLQualifiedName* AFullName, bool ASystem);
    TqvMetadataTable* AddTable(const QString& AFullName, bool ASystem);
    // Each text read separately; empty texts give empty parts.
    TqvMetadataTable* AddTable(const QString& ASchema, const QString& AName, bool ASystem,
                               const QString& ADatabase);
    TqvMetadataView* AddView(const TastTokenIdentifier* ASchema, const TastTokenIdentifier* AName,
                             bool ASystem, const TSQLQualifiedName* ADatabase);
    TqvMetadataView* AddView(const TSQLQualifiedName* AFullName, bool ASystem);
    TqvMetadataView* AddView(const QString& AFullName, bool ASystem);
    TqvMetadataView* AddView(const QString& ASchema, const QString& AName, bool ASystem,
                             const QString& ADatabase);
    TqvMetadataProcedure* AddProcedure(const TastTokenIdentifier* ASchema,
                                       const TastTokenIdentifier* AName, bool ASystem,
                                       const TSQLQualifiedName* ADatabase);
    TqvMetadataProcedure* AddProcedure(const TSQLQualifiedName* AFullName, bool ASystem);
    TqvMetadataProcedure* AddProcedure(const QString& AFullName, bool ASystem);
    TqvMetadataProcedure* AddProcedure(const QString& ASchema, const QString& AName, bool ASystem,
                                       const QString& ADatabase);
    // AFullName must not be empty; an empty AReferencedName leaves the synonym unbound.
    TqvMetadataSynonym* AddSynonym(const QString& AFullName, const QString& AReferencedName,
                                   bool ASystem);
    TqvMetadataSynonym* AddSynonym(const TSQLQualifiedName* AFullName,
                                   const TSQLQualifiedName* AReferencedName, bool ASystem);

    // ---- lookups (null when nothing matches or a text is no name) ----

    // By full name, trying the name as given first, then with the default database
    // and the default schemas filled in.
    TqvMetadataObject* FindObjectByFullName(const TSQLQualifiedName* AName) const;
    TqvMetadataObject* FindObjectByFullName(const QString& AName) const;
    TqvMetadataTable* FindTableByFullName(const TSQLQualifiedName* AName) const;
    TqvMetadataTable* FindTableByFullName(const QString& AName) const;
    TqvMetadataView* FindViewByFullName(const TSQLQualifiedName* AName) const;
    TqvMetadataView* FindViewByFullName(const QString& AName) const;
    TqvMetadataProcedure* FindProcedureByFullName(const TSQLQualifiedName* AName) const;
    TqvMetadataProcedure* FindProcedureByFullName(const QString& AName) const;
    TqvMetadataSynonym* FindSynonymByFullName(const TSQLQualifiedName* AName) const;
    TqvMetadataSynonym* FindSynonymByFullName(const QString& AName) const;

    // By name, schema and database exactly (no defaults): an empty schema finds only
    // objects without a schema, an empty database only objects without a database.
    TqvMetadataObject* FindObjectByName(const TastTokenIdentifier* AName,
                                        const TastTokenIdentifier* ASchema,
                                        const TSQLQualifiedName* ADatabase) const;
    TqvMetadataObject* FindObjectByName(const QString& AName, const QString& ASchema,
                                        const QString& ADatabase) const;
    TqvMetadataTable* FindTableByName(const TastTokenIdentifier* AName,
                                      const TastTokenIdentifier* ASchema,
                                      const TSQLQualifiedName* ADatabase) const;
    TqvMetadataTable* FindTableByName(const QString& AName, const QString& ASchema,
                                      const QString& ADatabase) const;
    TqvMetadataView* FindViewByName(const TastTokenIdentifier* AName,
                                    const TastTokenIdentifier* ASchema,
                                    const TSQLQualifiedName* ADatabase) const;
    TqvMetadataView* FindViewByName(const QString& AName, const QString& ASchema,
                                    const QString& ADatabase) const;
    TqvMetadataProcedure* FindProcedureByName(const TastTokenIdentifier* AName,
                                              const TastTokenIdentifier* ASchema,
                                              const TSQLQualifiedName* ADatabase) const;
    TqvMetadataProcedure* FindProcedureByName(const QString& AName, const QString& ASchema,
                                              const QString& ADatabase) const;
    TqvMetadataSynonym* FindSynonymByName(const QString& AName, const QString& ASchema,
                                          const QString& ADatabase) const;

    // By alternative name, by the context's identifier rules; an object with an empty
    // alt name is never found.
    TqvMetadataObject* FindObjectByAltName(const TastTokenIdentifier* AAltName) const;
    TqvMetadataObject* FindObjectByAltName(const QString& AAltName, bool ACaseSensitive) const;
    TqvMetadataTable* FindTableByAltName(const QString& AAltName, bool ACaseSensitive) const;
    TqvMetadataView* FindViewByAltName(const QString& AAltName, bool ACaseSensitive) const;
    TqvMetadataProcedure* FindProcedureByAltName(const QString& AAltName,
                                                 bool ACaseSensitive) const;
    TqvMetadataSynonym* FindSynonymByAltName(const QString& AAltName, bool ACaseSensitive) const;

    // ---- loading and clearing ----

    // Loading from the server (metadata_container_loading.cpp) goes through the SQL
    // context's syntax provider, which falls back to the metadata provider. Without a
    // syntax or metadata provider each raises the localised "... is not specified".

    // The objects, relations and custom aggregate names of ADatabase (null or empty: the
    // current one) that AFilter (null: all) lets through, on the metadata provider's
    // Connection, or on AConnection. Failures propagate; what was loaded stays.
    void LoadMetadataByFilter(TqvMetadataFilter* AFilter, const TSQLQualifiedName* ADatabase);
    void LoadMetadataByFilter(QObject* AConnection, TqvMetadataFilter* AFilter,
                              const TSQLQualifiedName* ADatabase);
    // With a one-rule filter of the two masks for all four kinds.
    void LoadMetadataByMask(const QString& AObjectMask, const QString& ASchemaMask,
                            const TSQLQualifiedName* ADatabase, bool AMasksCaseSensitive);
    // ADatabase read as a name as written (empty: none).
    void LoadMetadataByMask(const QString& AObjectMask, const QString& ASchemaMask,
                            const QString& ADatabase, bool AMasksCaseSensitive);
    // The fields of every object whose fields are not loaded yet, in list order.
    void LoadFields(QObject* AConnection);

    // Asks a running load or clear to stop; callable from any thread.
    void AbortMetadataLoading() { fMetadataLoadingAborted = true; }
    bool MetadataLoadingAborted() const { return fMetadataLoadingAborted; }
    // Deletes, from the last object to the first, every object that AFilter accepts
    // (a filter without items accepts every object) among the candidates: with no
    // ADatabase (null or empty) the objects without a database part, otherwise the
    // objects of that database. Stops after the object at which the loading was
    // aborted.
    void ClearMetadataByFilter(const TqvMetadataFilter* AFilter,
                               const TSQLQualifiedName* ADatabase);
    // The same with a one-rule filter of the two masks ("%" any run, "_" one
    // character) for all four kinds.
    void ClearMetadataByMask(const QString& AObjectMask, const QString& ASchemaMask,
                             const TSQLQualifiedName* ADatabase, bool AMasksCaseSensitive);
    // ADatabase read as a name as written (empty: none). Needs a syntax provider.
    void ClearMetadataByMask(const QString& AObjectMask, const QString& ASchemaMask,
                             const QString& ADatabase, bool AMasksCaseSensitive);

    // ---- other operations ----

    // Every object's GetRelations entries, in list order (a synonym bound to an
    // object lists that object's relations). Not owned.
    std::vector<TqvMetadataRelation*> GetRelations() const;
    // True unless the GetMetadataObjectVisible handler clears the flag.
    bool IsMetadataObjectVisible(TqvMetadataObject* AObject);
    // The number of name-hash buckets created so far (a diagnostic).
    int CalcUsedBuckets() const;

    // From another container: clones of its objects (made in this container's
    // context), its Loaded flag and its defaults. WorkOffline, LoadInvertedRelations,
    // the custom aggregate names and the handlers stay.
    void Assign(const TqvPersistent* ASource) override;

    // ---- metadata XML ----

    // The root element AElementName ("metadata") with the defaults and every object.
    pugi::xml_node SaveToXMLElement(pugi::xml_node AParent, const QString& AElementName) override;
    // Adds the content of a "metadata" root element. The element is read completely
    // before the container changes, so an element that cannot be read raises and
    // leaves the container as it was.
    void LoadFromXMLElement(pugi::xml_node AElement);
    // The root element as text (no declaration, not indented).
    QString XML();
    void SetXML(const QString& AValue) { LoadFromXML(AValue); }
    // Replace the content by, or add to it, a document given as text or file. Text
    // that is no well-formed metadata document raises "Error parsing XML: ..." or
    // "Bad XML file: ..." and leaves the container as it was.
    void LoadFromXML(const QString& AXML);
    void AddFromXML(const QString& AXML);
    void LoadFromXMLFile(const QString& AFileName);
    void AddFromXMLFile(const QString& AFileName);
    // Writes the document, with its XML declaration, in UTF-8. The file is replaced
    // only when the whole document was written.
    void SaveToXMLFile(const QString& AFileName);

    // ---- switches and events ----

    // While set, schema objects do not ask the server for their fields on their own.
    bool WorkOffline() const { return fWorkOffline; }
    void SetWorkOffline(bool AValue) { fWorkOffline = AValue; }
    // Something was added or loaded since the last Clear.
    bool Loaded() const { return fLoaded; }
    // The object list or an object's name changed since the last update
    // notification; OnUpdated handlers still see it set.
    bool ObjectsUpdated() const { return fObjectsUpdated; }
    void SetObjectsUpdated() { fObjectsUpdated = true; }
    // Loaded relations are stored on the referencing object, marked Inverted.
    bool LoadInvertedRelations() const { return fLoadInvertedRelations; }
    void SetLoadInvertedRelations(bool AValue) { fLoadInvertedRelations = AValue; }

    const TqvMetadataObjectVisibleEvent& GetMetadataObjectVisible() const {
        return fGetMetadataObjectVisible;
    }
    void SetGetMetadataObjectVisible(const TqvMetadataObjectVisibleEvent& AValue) {
        fGetMetadataObjectVisible = AValue;
    }
    // Single handlers of the list changes, called before the multicast events.
    const TqvMetadataObjectNotification& OnMetadataObjectAdded() const {
        return fOnMetadataObjectAdded;
    }
    void SetOnMetadataObjectAdded(const TqvMetadataObjectNotification& AValue) {
        fOnMetadataObjectAdded = AValue;
    }
    const TqvMetadataObjectNotification& OnMetadataObjectRemoving() const {
        return fOnMetadataObjectRemoving;
    }
    void SetOnMetadataObjectRemoving(const TqvMetadataObjectNotification& AValue) {
        fOnMetadataObjectRemoving = AValue;
    }
    const TqvMetadataObjectNotification& OnMetadataObjectExtracting() const {
        return fOnMetadataObjectExtracting;
    }
    void SetOnMetadataObjectExtracting(const TqvMetadataObjectNotification& AValue) {
        fOnMetadataObjectExtracting = AValue;
    }
    TqvMetadataObjectNotificationEvent& OnMetadataObjectAddedEvent() {
        return fOnMetadataObjectAddedEvent;
    }
    TqvMetadataObjectNotificationEvent& OnMetadataObjectRemovingEvent() {
        return fOnMetadataObjectRemovingEvent;
    }
    TqvMetadataObjectNotificationEvent& OnMetadataObjectExtractingEvent() {
        return fOnMetadataObjectExtractingEvent;
    }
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
    friend class TqvMetadataObject;

    // Called by objects after a change of their name parts or alt name.
    void ObjectNameChanged(TqvMetadataObject* AObject);
    void ObjectAltNameChanged(TqvMetadataObject* AObject);

    void CheckHolds(const TqvMetadataObject* AObject) const;
    void ObjectAdded(TqvMetadataObject* AObject);
    void ObjectExtracting(TqvMetadataObject* AObject);
    void ObjectRemoving(TqvMetadataObject* AObject);
    std::unique_ptr<TqvMetadataObject> TakeAt(int AIndex);
    void RebuildHash();

    template <class T>
    T* FindByFullNameAs(const TSQLQualifiedName* AName) const;
    template <class T>
    T* FindByFullNameAs(const QString& AName) const;
    template <class T>
    T* FindByNameAs(const TastTokenIdentifier* AName, const TastTokenIdentifier* ASchema,
                    const TSQLQualifiedName* ADatabase) const;
    template <class T>
    T* FindByNameAs(const QString& AName, const QString& ASchema, const QString& ADatabase) const;
    template <class T>
    T* FindByAltNameAs(const QString& AAltName, bool ACaseSensitive) const;
    template <class T>
    T* AddObjectAs(const QString& ASchema, const QString& AName, bool ASystem,
                   const QString& ADatabase);
    TqvMetadataObject* FindByFullNameOfKind(const TSQLQualifiedName* AName,
                                            bool (*AKind)(const TqvMetadataObject*)) const;

    std::unique_ptr<QRecursiveMutex> fLock;
    std::vector<std::unique_ptr<TqvMetadataObject>> fItems;
    // The addresses of fItems, for HoldsAddress.
    std::unordered_set<const TqvMetadataObject*> fHeldAddresses;
    std::unique_ptr<TqvMetadataObjectHash> fNamesHash;
    bool fWorkOffline = false;
    bool fLoaded = false;
    bool fObjectsUpdated = false;
    TqvMetadataObjectVisibleEvent fGetMetadataObjectVisible;
    std::unique_ptr<TSQLQualifiedName> fDefaultDatabaseName;
    std::unique_ptr<TSQLIdentifiersCollection> fDefaultSchemaNames;
    std::unique_ptr<TqvMetadataQualifiedNamesList> fCustomAggregateFunctions;
    std::atomic<bool> fMetadataLoadingAborted = false;
    TqvMetadataObjectNotification fOnMetadataObjectAdded;
    TqvMetadataObjectNotification fOnMetadataObjectRemoving;
    TqvMetadataObjectNotification fOnMetadataObjectExtracting;
    TqvMetadataObjectNotificationEvent fOnMetadataObjectAddedEvent;
    TqvMetadataObjectNotificationEvent fOnMetadataObjectRemovingEvent;
    TqvMetadataObjectNotificationEvent fOnMetadataObjectExtractingEvent;
    TqvMetadataObjectNotification fOnObjectMetadataLoading;
    TqvMetadataObjectNotification fOnObjectMetadataLoaded;
    bool fLoadInvertedRelations = false;
};
