#pragma once

#include "platform/data/field_type.h"
#include "platform/runtime/object.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// The direction of a statement parameter.
enum TParamType : int { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

// "ptInput" and so on, as log entries name the kinds.
QString ParamTypeIdent(TParamType type);

// A named value handed to a statement.
class TqvParam : public TqvObject {
public:
    TqvParam(QString name, TFieldType dataType = ftUnknown, QVariant value = QVariant(),
             TParamType paramType = ptInput);

    const QString& Name() const noexcept { return fName; }
    void SetName(const QString& value) { fName = value; }
    TFieldType DataType() const noexcept { return fDataType; }
    void SetDataType(TFieldType value) { fDataType = value; }
    TParamType ParamType() const noexcept { return fParamType; }
    void SetParamType(TParamType value) { fParamType = value; }
    const QVariant& Value() const noexcept { return fValue; }
    // Sets the value; an unknown data type is taken from the value's type.
    void SetValue(const QVariant& value);
    bool IsNull() const { return !fValue.isValid() || fValue.isNull(); }
    void Clear() { fValue = QVariant(); }

private:
    QString fName;
    TFieldType fDataType;
    QVariant fValue;
    TParamType fParamType;
};

// An ordered list of parameters that owns them. Names need not be unique: a
// statement that uses a name twice has a parameter for each use.
class TqvParams : public TqvObject {
public:
    TqvParams() = default;
    TqvParams(const TqvParams& other);
    TqvParams& operator=(const TqvParams& other);

    int Count() const noexcept { return static_cast<int>(fItems.size()); }
    TqvParam* Items(int index) const;
    TqvParam* Add(const QString& name, TFieldType dataType = ftUnknown,
                  const QVariant& value = QVariant(), TParamType paramType = ptInput);
    // The first parameter of that name, letter case ignored, or null.
    TqvParam* FindParam(const QString& name) const;
    // As FindParam, but a missing parameter raises EqvDatabaseError.
    TqvParam* ParamByName(const QString& name) const;
    void Clear() { fItems.clear(); }

private:
    std::vector<std::unique_ptr<TqvParam>> fItems;
};

// The field type that describes a value of that variant type (ftUnknown for null).
TFieldType qvFieldTypeOfVariant(const QVariant& value);
