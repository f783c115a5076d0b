/*
 * Loads object names from catalog rows, either as qualified names into a list or as single
 * identifiers into a collection. Both Load methods share one frame: LoggedLoad writes the log
 * entries around Fetch, which brackets the row walk with BeginFetch and EndFetch. Subclasses
 * supply the rows and the reading of one name. The two kinds differ on purpose in places:
 * qualified names are added row by row, while identifiers are checked against the collection
 * first.
 */
#include "core/metadata/metadata_fetchers_names.h"

#include "core/foundation/log_helper.h"
#include "core/sql/ast/node_list.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "platform/data/dataset.h"
#include "platform/runtime/exceptions.h"

namespace {

// Runs ALoad between "begin" and "end" Debug entries of APlace; a failure is logged
// under APlace and raised again.
template <class TLoad>
void LoggedLoad(TqvLogHelper& ALog, const QString& APlace, TLoad&& ALoad) {
    // The "end" entry appears only after success; a failed load shows "begin" followed by the
    // exception. BeginFetch runs inside ALoad, so its failures are logged as well.
    try {
        ALog.Debug(APlace + QStringLiteral(": begin loading names"));
        ALoad();
        ALog.Debug(APlace + QStringLiteral(": end loading names"));
    } catch (const std::exception& E) {
        ALog.Exception(APlace, E);
        throw;
    }
}

// Runs the walk between BeginFetch and EndFetch, which runs also after a failure.
template <class TFetcher, class TWalk>
void Fetch(TFetcher& AFetcher, void (TFetcher::*ABegin)(), void (TFetcher::*AEnd)(),
           TWalk&& AWalk) {
    (AFetcher.*ABegin)();
    // The begin step lies outside the try, so a failure there does not run the end step. Calls
    // through these member pointers still reach the overrides, as the methods are virtual.
    try {
        AWalk();
    } catch (...) {
        (AFetcher.*AEnd)();
        throw;
    }
    (AFetcher.*AEnd)();
}

} // namespace

// ---- qualified names ----

void TqvBaseQualifiedNamesFetcher::ReadName(TSQLQualifiedName* AName) {
    // The base reads no name, and Load drops a row whose name has no parts.
    AName->Clear();
}

void TqvBaseQualifiedNamesFetcher::Load(TSQLQualifiedNamesList* AList) {
    QV_ASSERT(AList != nullptr);
    TqvLogHelper& log = ContextLog();
    LoggedLoad(log, QStringLiteral("TqvBaseQualifiedNamesFetcher.Load"), [&] {
        Fetch(*this, &TqvBaseQualifiedNamesFetcher::BeginFetch,
              &TqvBaseQualifiedNamesFetcher::EndFetch, [&] {
                  First();
                  while (!Eof()) {
                      // Each row needs its own name object because the list takes it over; one
                      // left empty is freed at the end of the pass.
                      std::unique_ptr<TSQLQualifiedName> name =
                          TSQLQualifiedName::Create(SQLContext());
                      ReadName(name.get());
                      if (name->Count() > 0) {
                          // Kept because name is null after the move, while the log line below
                          // still needs the object.
                          TSQLQualifiedName* added = name.get();
                          AList->Add(std::move(name));
                          // Checked first so that the SQL text of each name is built only when the
                          // log is active.
                          if (log.IsActive())
                              log.Debug(QStringLiteral(
                                            "TqvBaseQualifiedNamesFetcher.Load: name loaded: %s"),
                                        {added->SimpleSQL(SQLContext()->SQLBuilderExpression())});
                      }
                      Next();
                  }
              });
    });
}

void TqvQualifiedNamesFetcherFromDataset::ReadName(TSQLQualifiedName* AName) {
    AName->Clear();
    // With no name column, or an empty text, the name stays empty and Load adds nothing for the
    // row.
    if (!HasNameColumn())
        return;
    const QString name = NameText();
    if (!name.isEmpty())
        AName->AddName(name, IdentifiersCaseSensitive());
}

void TqvQualifiedNamesFetcherFromQuery::CreateDataset() {
    // The old dataset is dropped before the checks, so none is left after a raise. The provider
    // check comes first: without SQL support that error is reported even when the query is empty
    // too.
    DestroyDataset();
    TqvFetcherQueryDataset::CheckCanExecSQL(*this);
    if (Query().isEmpty())
        throw EqvException(
            QStringLiteral("TqvQualifiedNamesFetcherFromQuery.CreateDataset: query is empty!"));
    TqvFetcherFromQuery::CreateDataset();
}

// ---- identifiers ----

void TqvBaseIdentifiersFetcher::ReadIdentifier(TastTokenIdentifier* AIdentifier) {
    AIdentifier->SetToken(QString());
}

void TqvBaseIdentifiersFetcher::Load(TSQLIdentifiersCollection* ACollection) {
    QV_ASSERT(ACollection != nullptr);
    TqvLogHelper& log = ContextLog();
    LoggedLoad(log, QStringLiteral("TqvBaseIdentifiersFetcher.Load"), [&] {
        Fetch(*this, &TqvBaseIdentifiersFetcher::BeginFetch, &TqvBaseIdentifiersFetcher::EndFetch,
              [&] {
                  First();
                  // One scratch identifier is refilled for every row; its values are copied into
                  // the collection's own items, so it never becomes part of the collection.
                  const std::unique_ptr<TastTokenIdentifier> identifier =
                      TastTokenIdentifier::Create(SQLContext(), QString(), false);
                  while (!Eof()) {
                      ReadIdentifier(identifier.get());
                      // Skips names the collection already has, whether from an earlier row or
                      // from before the load, so repeated loads do not pile up duplicates.
                      if (!ACollection->ContainsSameId(identifier.get())) {
                          TastTokenIdentifier* item = ACollection->Add();
                          if (log.IsActive())
                              log.Debug(
                                  QStringLiteral("TqvBaseIdentifiersFetcher.Load: name loaded: %s"),
                                  {identifier->SimpleSQL(SQLContext()->SQLBuilderExpression())});
                          item->SetToken(identifier->Token());
                          // The case flag is copied along with the token, so the stored item keeps
                          // the case rule the row was read with.
                          item->SetCaseSensitive(identifier->CaseSensitive());
                      }
                      Next();
                  }
              });
    });
}

void TqvIdentifiersFetcherFromDataset::ReadIdentifier(TastTokenIdentifier* AIdentifier) {
    // The token of the previous row is cleared first, since Load reuses the identifier.
    AIdentifier->SetToken(QString());
    if (!HasNameColumn())
        return;
    AIdentifier->SetToken(NameText());
    AIdentifier->SetCaseSensitive(IdentifiersCaseSensitive());
}

void TqvIdentifiersFetcherFromQuery::CreateDataset() {
    // Leaves Dataset null, which Eof reports as the end. The provider check still applies to an
    // empty query and may raise.
    DestroyDataset();
    TqvFetcherQueryDataset::CheckCanExecSQL(*this);
    // Without a query there are no rows: nothing is loaded.
    if (!Query().isEmpty())
        TqvFetcherFromQuery::CreateDataset();
}
