#pragma once

#include "platform/data/dataset.h"

// A dataset over rows held in memory: canned rows for tests, and the schema
// rowsets that a connection builds from catalog calls. Rows can be added while
// the dataset is closed or open; the field definitions only while it is closed.
class TqvMemoryDataset : public TqvDataset {
    Q_OBJECT
public:
    explicit TqvMemoryDataset(QObject* owner = nullptr);
    explicit TqvMemoryDataset(QList<TqvFieldDef> defs, QObject* owner = nullptr);
    ~TqvMemoryDataset() override;

    void AddFieldDef(const QString& name, TFieldType type, int size = 0);
    // One value per field definition, in their order; an invalid QVariant is null.
    void AppendRow(QVariantList values);
    int RowCount() const noexcept { return static_cast<int>(fRows.size()); }

protected:
    void InternalOpen() override;
    void InternalClose() override {}
    bool InternalFirst() override;
    bool InternalNext() override;
    QVariant InternalFieldValue(int index) const override;
    void InternalInitFieldDefs() override {}

private:
    QList<TqvFieldDef> fDefs;
    std::vector<QVariantList> fRows;
    size_t fRow = 0;
};
