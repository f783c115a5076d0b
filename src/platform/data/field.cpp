/*
 * Converts the dataset's current value on each call and keeps no copy, so results change as the
 * dataset moves.
 */
#include "platform/data/field.h"

#include "platform/data/dataset.h"

TqvField::TqvField(TqvDataset* dataset, int index, TqvFieldDef def)
    : fDataset(dataset)
    , fIndex(index)
    , fDef(std::move(def)) {}

QVariant TqvField::Value() const {
    return fDataset->FieldValue(fIndex);
}

bool TqvField::IsNull() const {
    const QVariant value = Value();
    return !value.isValid() || value.isNull();
}

QString TqvField::AsString() const {
    return IsNull() ? QString() : Value().toString();
}

qint64 TqvField::AsLargeInt() const {
    // Qt gives 0 for text that is no number, so 0 may mean null, zero or unconvertible.
    return IsNull() ? 0 : Value().toLongLong();
}

int TqvField::AsInteger() const {
    return IsNull() ? 0 : Value().toInt();
}

bool TqvField::AsBoolean() const {
    return !IsNull() && Value().toBool();
}
