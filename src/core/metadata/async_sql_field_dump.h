/*
 * Gives one column definition the shape of a QObject: its name, type, size, precision, scale and
 * flags become Qt properties that generic code can read and write by name. The constructor copies
 * the definition and turns its type into text once. After that the getters and setters work on
 * these private copies, so a write here does not reach the definition passed in.
 */
#pragma once

#include "platform/data/field.h"

#include <QObject>
#include <QString>

// A column description as a component, so that the log helper can dump it the way it
// dumps every persistent object.
class TqvAsyncSqlFieldDump : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(QString DataType READ DataType WRITE SetDataType)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(int Precision READ Precision WRITE SetPrecision)
    Q_PROPERTY(int Scale READ Scale WRITE SetScale)
    Q_PROPERTY(bool Required READ Required WRITE SetRequired)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TqvAsyncSqlFieldDump(const TqvFieldDef& ADef);

    QString Name() const { return fDef.Name; }
    void SetName(const QString& AValue) { fDef.Name = AValue; }
    QString DataType() const { return fDataType; }
    void SetDataType(const QString& AValue) { fDataType = AValue; }
    int Size() const { return fDef.Size; }
    void SetSize(int AValue) { fDef.Size = AValue; }
    int Precision() const { return fDef.Precision; }
    void SetPrecision(int AValue) { fDef.Precision = AValue; }
    int Scale() const { return fDef.Scale; }
    void SetScale(int AValue) { fDef.Scale = AValue; }
    bool Required() const { return fDef.Required; }
    void SetRequired(bool AValue) { fDef.Required = AValue; }
    bool ReadOnly() const { return fDef.ReadOnly; }
    void SetReadOnly(bool AValue) { fDef.ReadOnly = AValue; }

private:
    TqvFieldDef fDef;
    // Kept apart from fDef.DataType: SetDataType changes this text alone, and fDef keeps the type
    // it was built with.
    QString fDataType;
};
