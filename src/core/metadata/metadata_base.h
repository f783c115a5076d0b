#pragma once

#include "core/foundation/updatable_persistent.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <vector>

class TqvBaseSQLContext;
class TSQLQualifiedName;

namespace pugi {
class xml_node;
}

// Root of every class of the in-memory schema. Each object is bound to one SQL
// context, whose syntax provider decides how its names compare and are quoted, and
// hangs below a metadata parent, which is also its update parent: a change reported
// by a field travels up through its list, its schema object and the container.
class TqvMetadataBase : public TqvUpdatablePersistent {
public:
    // AParent, when given, must use the same SQL context.
    TqvMetadataBase(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext);
    ~TqvMetadataBase() override;

    TqvBaseSQLContext* SQLContext() const { return fSQLContext; }
    // The metadata parent (hides the update parent of the same object).
    TqvMetadataBase* Parent() const { return fParent; }
    bool IsAlive() const { return fSQLContext != nullptr; }
    // Asserts that AObject is set and alive.
    static void CheckIsAlive(const TqvMetadataBase* AObject);
    void CheckIsAlive() const { CheckIsAlive(this); }

    // From another metadata object: Data, in an update bracket. Other sources go to
    // the inherited assignment, which refuses them.
    void Assign(const TqvPersistent* ASource) override;

    // A new object of this object's own class below ANewParent in ASQLContext,
    // assigned from this one. It is not added to any list; the caller places it.
    std::unique_ptr<TqvMetadataBase> Clone(TqvMetadataBase* ANewParent,
                                           TqvBaseSQLContext* ASQLContext) const;
    // The virtual constructor: a new, empty object of this object's own class.
    virtual std::unique_ptr<TqvMetadataBase> NewInstance(TqvMetadataBase* AParent,
                                                         TqvBaseSQLContext* ASQLContext) const = 0;

    // Appends an element AElementName to AParent and answers it; descendants call this
    // first and then write their content into the element (metadata XML).
    virtual pugi::xml_node SaveToXMLElement(pugi::xml_node AParent, const QString& AElementName);

    // For the host; not owned, copied by Assign.
    void* Data = nullptr;

private:
    TqvBaseSQLContext* fSQLContext;
    TqvMetadataBase* fParent;
};

// A number no change of a metadata list was marked with before (across all lists and
// threads): a list's stamp names the list and its state together.
quint64 qvNextMetadataStamp();

// AText parsed as a qualified name, quoted where it needs quotes; text that is no
// name raises the localised "Invalid object name".
std::unique_ptr<TSQLQualifiedName> qvParseMetadataName(TqvBaseSQLContext* ASQLContext,
                                                       const QString& AText);

// Declares the creation of a concrete metadata class: Create with a parent of the
// given class, and the virtual constructor. QV_METADATA_CLASS_IMPL defines both.
#define QV_METADATA_CLASS(TClass, TParentClass)                                                    \
public:                                                                                            \
    static std::unique_ptr<TClass> Create(TParentClass* AParent, TqvBaseSQLContext* ASQLContext);  \
    std::unique_ptr<TqvMetadataBase> NewInstance(TqvMetadataBase* AParent,                         \
                                                 TqvBaseSQLContext* ASQLContext) const override;   \
                                                                                                   \
private:

#define QV_METADATA_CLASS_IMPL(TClass, TParentClass)                                               \
    std::unique_ptr<TClass> TClass::Create(TParentClass* AParent,                                  \
                                           TqvBaseSQLContext* ASQLContext) {                       \
        return std::unique_ptr<TClass>(new TClass(AParent, ASQLContext));                          \
    }                                                                                              \
    std::unique_ptr<TqvMetadataBase> TClass::NewInstance(TqvMetadataBase* AParent,                 \
                                                         TqvBaseSQLContext* ASQLContext) const {   \
        return std::unique_ptr<TqvMetadataBase>(new TClass(AParent, ASQLContext));                 \
    }

class TqvMetadataCollectionBase;

// An item of a metadata list (a field, for instance).
class TqvMetadataCollectionItemBase : public TqvMetadataBase {
public:
    // AParent, when given, must be a metadata list.
    TqvMetadataCollectionItemBase(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext);

    TqvMetadataCollectionBase* Collection() const { return fCollection; }

    // Reads the item from its element of the metadata XML; nothing in this class.
    virtual void LoadFromXMLElement(pugi::xml_node AElement);

    // A change of the item is a change of its list as well (see ChangeStamp).
    void NotifyUpdated() override;

protected:
    // Marks the list's state changed for a change of the item that sends no notice.
    void MarkChanged();

private:
    TqvMetadataCollectionBase* fCollection;
};

// Creates one item of a list's item class.
using TqvMetadataItemFactory = std::unique_ptr<TqvMetadataCollectionItemBase> (*)(
    TqvMetadataCollectionBase* AParent, TqvBaseSQLContext* ASQLContext);

// Three-way order of two items (negative, 0, positive).
using TqvMetadataItemsComparer =
    std::function<int(const TqvMetadataCollectionItemBase*, const TqvMetadataCollectionItemBase*)>;

// An ordered list that owns its items, all created by the list from its item class
// with the list as their parent. Every change reports NotifyUpdated.
class TqvMetadataCollectionBase : public TqvMetadataBase {
public:
    TqvMetadataCollectionBase(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext,
                              TqvMetadataItemFactory AItemFactory);
    ~TqvMetadataCollectionBase() override;

    int Count() const { return int(fItems.size()); }
    int Capacity() const { return int(fItems.capacity()); }
    void SetCapacity(int AValue);
    TqvMetadataCollectionItemBase* GetItems(int AIndex) const;

    TqvMetadataCollectionItemBase* Add();
    TqvMetadataCollectionItemBase* Insert(int AIndex);
    // The removed items are freed.
    void Delete(int AIndex);
    // Answers the item's former index, or -1 when the list does not hold it.
    int Remove(const TqvMetadataCollectionItemBase* AItem);
    void Clear();
    void Move(int ACurIndex, int ANewIndex);
    int IndexOf(const TqvMetadataCollectionItemBase* AItem) const;
    // Stable: equal items keep their order.
    void Sort(const TqvMetadataItemsComparer& AComparer);

    // From another list: its items' clones, made in this list's context, replace the
    // own items.
    void Assign(const TqvPersistent* ASource) override;

    // Changes with every change of the list or of an item's contents, whether a notice
    // is sent for it or not (DoNotNotify, setters without a notice), and is never given
    // to another state or list: what was made from a list is current while its stamp
    // stays.
    quint64 ChangeStamp() const { return fChangeStamp; }
    void MarkChanged() { fChangeStamp = qvNextMetadataStamp(); }
    void NotifyUpdated() override;

    // The element name of one item in the metadata XML.
    virtual QString GetXMLItemName() const;
    // The element with one GetXMLItemName child per item, in list order.
    pugi::xml_node SaveToXMLElement(pugi::xml_node AParent, const QString& AElementName) override;
    // Replaces the items by those read from the GetXMLItemName children of AElement.
    void LoadFromXMLElement(pugi::xml_node AElement);

private:
    std::unique_ptr<TqvMetadataCollectionItemBase> NewItem();
    void CheckIndex(int AIndex, int ALimit) const;

    TqvMetadataItemFactory fItemFactory;
    std::vector<std::unique_ptr<TqvMetadataCollectionItemBase>> fItems;
    quint64 fChangeStamp = qvNextMetadataStamp();
};
