#pragma once

#include "core/metadata/metadata_fetchers_objects.h"

#include <QStringList>
#include <QVariant>

class TqvADOXCatalog;
class TqvBaseSyntaxProvider;

// What a desktop database's catalog loads besides its local tables, views and system tables:
// linked and pass-through tables as tables, and queries with parameters as procedures, each
// when the MS Access provider's switch asks for it; neither through another provider.
struct TqvDesktopCatalogKinds {
    QStringList TableTypes;
    // The type value of a procedure; null when procedures are skipped.
    QVariant ProcedureType;
};
TqvDesktopCatalogKinds qvDesktopCatalogKinds(const TqvBaseSyntaxProvider* AProvider);

// An object fetcher whose rows are the tables of a desktop database's catalog followed,
// when ProcessProcedures is set, by its procedures. A table's type value is its type
// text, a procedure's "procedure"; the type settings decide the kind and system flag.
class TqvMetadataObjectFetcherFromADOX : public TqvBaseMetadataObjectsFetcherVariants {
public:
    using TqvBaseMetadataObjectsFetcherVariants::TqvBaseMetadataObjectsFetcherVariants;

    bool ProcessProcedures() const { return fProcessProcedures; }
    void SetProcessProcedures(bool AValue) { fProcessProcedures = AValue; }
    // Not owned; set before loading.
    void SetADOXCatalog(TqvADOXCatalog* AValue) { fCatalog = AValue; }

protected:
    void First() override;
    bool Eof() override;
    void ReadObjectName(TastTokenIdentifier* ASchema, TastTokenIdentifier* AName) override;
    void Next() override;
    QVariant GetTypeValue() override;

private:
    int RowCount() const;
    void FetchRow();

    bool fProcessProcedures = false;
    // The current row: a table or a procedure (indexes into the catalog), else -1.
    int fTable = -1;
    int fProcedure = -1;
    TqvADOXCatalog* fCatalog = nullptr;
    int fIndex = 0;
};
