/*
 * Serves rows from a vector through the dataset cycle, with fRow as the cursor. fDefs is the
 * master list of definitions and is passed to the base on each change and each open.
 */
#include "platform/data/memory_dataset.h"

#include "platform/data/database_error.h"
#include "platform/runtime/format.h"

TqvMemoryDataset::TqvMemoryDataset(QObject* owner)
    : TqvDataset(owner) {}

TqvMemoryDataset::TqvMemoryDataset(QList<TqvFieldDef> defs, QObject* owner)
    : TqvDataset(owner)
    , fDefs(std::move(defs)) {
    SetFieldDefs(fDefs);
}

TqvMemoryDataset::~TqvMemoryDataset() {
    Close();
}

void TqvMemoryDataset::AddFieldDef(const QString& name, TFieldType type, int size) {
    CheckInactive("the field definitions");
    // Stored rows were checked against the old field count and would be one value short.
    if (!fRows.empty())
        throw EqvDatabaseError("Cannot add a field to a dataset that holds rows");
    TqvFieldDef def;
    def.Name = name;
    def.DataType = type;
    def.Size = size;
    fDefs.append(def);
    SetFieldDefs(fDefs);
}

void TqvMemoryDataset::AppendRow(QVariantList values) {
    if (values.size() != fDefs.size())
        throw EqvDatabaseError(
            qvFormat("A row of %d values does not fit %d fields", {values.size(), fDefs.size()}));
    fRows.push_back(std::move(values));
}

void TqvMemoryDataset::InternalOpen() {
    SetFieldDefs(fDefs);
}

bool TqvMemoryDataset::InternalFirst() {
    fRow = 0;
    return !fRows.empty();
}

bool TqvMemoryDataset::InternalNext() {
    // With two rows fRow goes 0, 1, 2, and 2 < 2 ends the walk. The size is read at each step, so
    // a row appended before Eof is still reached.
    return ++fRow < fRows.size();
}

QVariant TqvMemoryDataset::InternalFieldValue(int index) const {
    return fRows[fRow].value(index);
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_memory_dataset.cpp"
