#pragma once

#include "core/metadata/provider/provider_test_fixture.h"

#include "core/sql/ast/qualified_name.h"
#include "platform/data/database_error.h"
#include "platform/data/memory_dataset.h"

#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

// The provider fixture (fake server "shop", parse-test dialect, container, logger) with
// canned catalog rows: an in-memory dataset for the dataset layer, or a result of the
// fake server for the query layer.
class FetcherTest : public ProviderTest {
protected:
    // Names from catalogs compare without regard to case; the context logs too.
    FetcherTest() {
        fSyntax->SetIdentCaseSens(icsNonSensitive);
        fContext->SetLogger(fLogger);
    }

    // An open dataset of text columns AColumns holding ARows.
    static std::unique_ptr<TqvMemoryDataset> Rows(const QStringList& AColumns,
                                                  const std::vector<QVariantList>& ARows) {
        auto dataset = std::make_unique<TqvMemoryDataset>();
        for (const QString& column : AColumns)
            dataset->AddFieldDef(column, ftWideString);
        for (const QVariantList& row : ARows)
            dataset->AppendRow(row);
        dataset->Open();
        return dataset;
    }

    // The same rows as the fake server's answer to ASQL.
    static void ServeRows(const QString& ASQL, const QStringList& AColumns,
                          const std::vector<QVariantList>& ARows) {
        Server().SetResult(ASQL, FakeTextRows(AColumns, ARows));
    }

    // The container's objects as "schema.name" texts (or the bare name), in order.
    QStringList ObjectNames() const {
        QStringList names;
        for (int i = 0; i < fContainer->Count(); ++i)
            names << fContainer->GetItems(i)->SchemedNameStrNotQuoted();
        return names;
    }
};
