#pragma once

#include "core/metadata/metadata_base.h"
#include "platform/data/field_type.h"

#include <QString>

#include <memory>

class TastTokenIdentifier;
class TqvMetadataParametersList;

// Declared with the platform's parameters (platform/data/params.h).
enum TParamType : int;

// One parameter of a stored procedure: its name, a display name, the platform type
// with size, precision and scale, its kind (input, output ...) and two descriptions.
class TqvMetadataParameter : public TqvMetadataCollectionItemBase {
    QV_METADATA_CLASS(TqvMetadataParameter, TqvMetadataParametersList)

public:
    ~TqvMetadataParameter() override;

    // Owned; never null. Loaders set its text rather than replacing it.
    TastTokenIdentifier* Name() const { return fName.get(); }
    TastTokenIdentifier* AltNameId() const { return fAltNameId.get(); }
    // The display name's text and case flag, written without notification.
    QString AltName() const;
    void SetAltName(const QString& AValue);
    bool AltNameCaseSensitive() const;
    void SetAltNameCaseSensitive(bool AValue);

    TFieldType FieldType() const { return fFieldType; }
    void SetFieldType(TFieldType AValue) { fFieldType = AValue; }
    int Precision() const { return fPrecision; }
    void SetPrecision(int AValue) { fPrecision = AValue; }
    int Scale() const { return fScale; }
    void SetScale(int AValue) { fScale = AValue; }
    TParamType ParamType() const { return fParamType; }
    void SetParamType(TParamType AValue) { fParamType = AValue; }
    int Size() const { return fSize; }
    void SetSize(int AValue) { fSize = AValue; }
    const QString& ShortDescription() const { return fShortDescription; }
    void SetShortDescription(const QString& AValue) { fShortDescription = AValue; }
    const QString& LongDescription() const { return fLongDescription; }
    void SetLongDescription(const QString& AValue) { fLongDescription = AValue; }

    // From another parameter: everything, in one update bracket.
    void Assign(const TqvPersistent* ASource) override;

    pugi::xml_node SaveToXMLElement(pugi::xml_node AParent, const QString& AElementName) override;
    void LoadFromXMLElement(pugi::xml_node AElement) override;

protected:
    // AParent, when given, must be a parameters list.
    TqvMetadataParameter(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext);

private:
    std::unique_ptr<TastTokenIdentifier> fName;
    std::unique_ptr<TastTokenIdentifier> fAltNameId;
    TFieldType fFieldType = ftUnknown;
    int fPrecision = 0;
    int fScale = 0;
    TParamType fParamType;
    int fSize = 0;
    QString fShortDescription;
    QString fLongDescription;
};

// The parameters of one procedure. Loaded says that the procedure's parameters are
// known; adding or inserting a parameter sets it, Clear and Delete leave it.
class TqvMetadataParametersList : public TqvMetadataCollectionBase {
    QV_METADATA_CLASS(TqvMetadataParametersList, TqvMetadataBase)

public:
    bool Loaded() const { return fLoaded; }
    void SetLoaded(bool AValue) { fLoaded = AValue; }

    TqvMetadataParameter* GetItems(int AIndex) const;
    TqvMetadataParameter* Add();
    TqvMetadataParameter* Insert(int AIndex);
    int IndexOf(const TqvMetadataParameter* AParameter) const;
    int Remove(const TqvMetadataParameter* AParameter);

    // Copies of another list's parameters and its Loaded flag.
    void Assign(const TqvPersistent* ASource) override;
    QString GetXMLItemName() const override;

protected:
    TqvMetadataParametersList(TqvMetadataBase* AParent, TqvBaseSQLContext* ASQLContext);

private:
    bool fLoaded = false;
};
