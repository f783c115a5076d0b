/*
 * Presents a desktop database's catalog as one row sequence, tables first and then, if asked for,
 * procedures. First and Next move a single index, and FetchRow turns it into a table or procedure
 * position that the name and type readers use. The kinds function supplies the matching type
 * texts, so what it lists decides which rows' types are wanted.
 */
#include "ado/adox_fetcher.h"

#include "core/sql/ast/tokens.h"
#include "dialects/msaccess/msaccess_syntax_provider.h"
#include "platform/ado/adox_catalog.h"

namespace {

// Shared by the kinds and the fetcher's type value, which must agree for procedures to be
// recognised.
const QString kProcedureType = QStringLiteral("procedure");

} // namespace

TqvDesktopCatalogKinds qvDesktopCatalogKinds(const TqvBaseSyntaxProvider* AProvider) {
    TqvDesktopCatalogKinds kinds;
    // The cast gives null for another dialect and for a null provider, so both get only TABLE and
    // SYNONYM.
    const auto* access = qobject_cast<const TqvMSAccessSyntaxProvider*>(AProvider);
    kinds.TableTypes << QStringLiteral("TABLE");
    if (access != nullptr && access->LoadLinkedTables())
        kinds.TableTypes << QStringLiteral("LINK") << QStringLiteral("PASS-THROUGH");
    kinds.TableTypes << QStringLiteral("SYNONYM");
    if (access != nullptr && access->LoadQueriesWithParameters())
        kinds.ProcedureType = kProcedureType;
    return kinds;
}

int TqvMetadataObjectFetcherFromADOX::RowCount() const {
    if (fCatalog == nullptr)
        return 0;
    return fCatalog->TableCount() + (fProcessProcedures ? fCatalog->ProcedureCount() : 0);
}

void TqvMetadataObjectFetcherFromADOX::FetchRow() {
    // Both positions are cleared first, so a missing catalog or an index past the end leaves no
    // current row.
    fTable = -1;
    fProcedure = -1;
    if (fCatalog == nullptr)
        return;
    // With 3 tables and 2 procedures, index 2 is the last table, index 3 is procedure 0, and index
    // 5 is the end.
    const int tables = fCatalog->TableCount();
    if (fIndex < tables)
        fTable = fIndex;
    else if (fProcessProcedures && fIndex < RowCount())
        fProcedure = fIndex - tables;
}

void TqvMetadataObjectFetcherFromADOX::First() {
    fIndex = 0;
    FetchRow();
}

void TqvMetadataObjectFetcherFromADOX::Next() {
    ++fIndex;
    FetchRow();
}

bool TqvMetadataObjectFetcherFromADOX::Eof() {
    return fIndex >= RowCount();
}

void TqvMetadataObjectFetcherFromADOX::ReadObjectName(TastTokenIdentifier* ASchema,
                                                      TastTokenIdentifier* AName) {
    // Rows carry no schema, so the token is emptied rather than left with an earlier row's value.
    ASchema->SetToken(QString());
    if (fTable >= 0)
        AName->SetToken(fCatalog->Table(fTable).Name);
    else if (fProcedure >= 0)
        AName->SetToken(fCatalog->Procedure(fProcedure).Name);
    else
        AName->SetToken(QString());
    AName->SetCaseSensitive(IdentifiersCaseSensitive());
}

QVariant TqvMetadataObjectFetcherFromADOX::GetTypeValue() {
    if (fTable >= 0)
        return fCatalog->Table(fTable).Type;
    if (fProcedure >= 0)
        return kProcedureType;
    return QVariant();
}
