#pragma once

#include "core/metadata/metadata_base.h"

#include <QString>

#include <memory>

class TastTokenIdentifier;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// An ordered, owned list of qualified names of the list's SQL context: the custom
// aggregate functions of a container, the key and child fields of a relation. Every
// change reports NotifyUpdated, except SetItems.
class TqvMetadataQualifiedNamesList : public TqvMetadataBase {
    QV_METADATA_CLASS(TqvMetadataQualifiedNamesList, TqvMetadataBase)

public:
    ~TqvMetadataQualifiedNamesList() override;

    int Count() const;
    TSQLQualifiedName* GetItems(int AIndex) const;
    // Puts AValue in place of the name at AIndex, which is freed.
    void SetItems(int AIndex, std::unique_ptr<TSQLQualifiedName> AValue);
    // The inner list, for lookups and comparisons.
    const TSQLQualifiedNamesList* Names() const { return fItems.get(); }

    // Appends a copy made in the list's own context; answers its index.
    int Add(const TSQLQualifiedName* AName);
    // Appends the name written in AName (not empty); text that is no name raises
    // "Invalid object name" and changes nothing.
    int Add(const QString& AName);
    // Appends a one-part name holding a copy of AName (not null, not empty).
    int Add(const TastTokenIdentifier* AName);
    // Inserts AName itself; the list owns it from now on.
    void Insert(int AIndex, std::unique_ptr<TSQLQualifiedName> AName);
    // The removed names are freed.
    void Delete(int AIndex);
    // Answers the name's former index, or -1 when the list does not hold it.
    int Remove(const TSQLQualifiedName* AName);
    void Clear();
    void Move(int ACurIndex, int ANewIndex);
    int IndexOf(const TSQLQualifiedName* AName) const;

    // The index of the first name equal to AName by the context's rules, or -1.
    int FindByName(const TSQLQualifiedName* AName) const;
    // The same for a name as written; -1 also for text that is no name.
    int FindByName(const QString& AName) const;

    // Data, and from another names list copies of its names.
    void Assign(const TqvPersistent* ASource) override;

    // The element AElementName with one qualified-name element AChildName per name.
    using TqvMetadataBase::SaveToXMLElement;
    pugi::xml_node SaveToXMLElement(pugi::xml_node AParent, const QString& AElementName,
                                    const QString& AChildName);
    // Replaces the names by those of the AChildName children of AElement.
    void LoadFromXMLElement(pugi::xml_node AElement, const QString& AChildName);

protected:
    TqvMetadataQualifiedNamesList(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext);

private:
    std::unique_ptr<TSQLQualifiedNamesList> fItems;
};
