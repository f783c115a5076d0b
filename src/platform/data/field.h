#pragma once

#include "platform/data/field_type.h"
#include "platform/runtime/object.h"

#include <QString>
#include <QVariant>

class TqvDataset;

// The description of one column of a dataset, known before any row is read.
struct TqvFieldDef {
    QString Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;      // characters or bytes for text and binary columns
    int Precision = 0; // digits for numeric columns
    int Scale = 0;
    bool Required = false; // the column does not accept nulls
    bool ReadOnly = false; // the driver says the column cannot be written
};

// One column of a dataset, giving the value of the dataset's current row.
class TqvField : public TqvObject {
public:
    TqvField(TqvDataset* dataset, int index, TqvFieldDef def);

    const QString& FieldName() const noexcept { return fDef.Name; }
    TFieldType DataType() const noexcept { return fDef.DataType; }
    int Size() const noexcept { return fDef.Size; }
    const TqvFieldDef& Def() const noexcept { return fDef; }
    int Index() const noexcept { return fIndex; }
    TqvDataset* Dataset() const noexcept { return fDataset; }

    // The value in the current row; an invalid QVariant stands for null.
    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    qint64 AsLargeInt() const;
    int AsInteger() const;
    bool AsBoolean() const;

private:
    TqvDataset* fDataset;
    int fIndex;
    TqvFieldDef fDef;
};
