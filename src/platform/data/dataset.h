#pragma once

#include "platform/data/field.h"
#include "platform/data/provider_support.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

// A table of rows read one at a time: open it, read the fields of the current
// row, move on with Next until Eof. Field definitions can be read before the
// dataset is opened; the fields themselves exist while it is open.
//
// A unidirectional dataset moves forward only: First is allowed only while it is
// still on its first row. Others go back to the first row (a query runs again).
//
// A dataset is a component: its owner (QObject parent), when given, frees it.
// Descendants supply the Internal... operations and must call Close() in their own
// destructor, because the base destructor cannot reach them.
class TqvDataset : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool UniDirectional READ UniDirectional WRITE SetUniDirectional)
    Q_PROPERTY(bool Active READ Active WRITE SetActive STORED false)
public:
    explicit TqvDataset(QObject* owner = nullptr);

    void Open();
    void Close();
    bool Active() const noexcept { return fActive; }
    void SetActive(bool value);

    void First();
    void Next();
    bool Eof() const noexcept { return fEof; }
    // Open and without a single row.
    bool IsEmpty() const noexcept { return fActive && fEof && fRecNo == 0; }

    bool UniDirectional() const noexcept { return fUniDirectional; }
    void SetUniDirectional(bool value);

    int FieldCount() const noexcept { return static_cast<int>(fFields.size()); }
    TqvField* Fields(int index) const;
    // The field of that name, letter case ignored; null when there is none.
    TqvField* FindField(const QString& name) const;
    // As FindField, but a missing field raises EqvDatabaseError.
    TqvField* FieldByName(const QString& name) const;

    // The column descriptions; worked out without fetching rows when closed.
    const QList<TqvFieldDef>& FieldDefs();

    // The value of field Index in the current row (invalid QVariant for null).
    QVariant FieldValue(int index) const;

    // The dataset's SQL interface, or null for a dataset that runs no SQL.
    virtual IqvProviderSupport* ProviderSupport() { return nullptr; }

protected:
    // Runs the query (or starts the rows) and states the field definitions.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    // Go to the first row (again) or the next one; false when there is none.
    virtual bool InternalFirst() = 0;
    virtual bool InternalNext() = 0;
    virtual QVariant InternalFieldValue(int index) const = 0;
    // Works out the field definitions without fetching rows.
    virtual void InternalInitFieldDefs() = 0;

    void SetFieldDefs(QList<TqvFieldDef> defs);
    // The definitions no longer describe the dataset (its command changed).
    void InvalidateFieldDefs();
    void CheckInactive(const QString& operation) const;

private:
    void CheckActive() const;
    void CreateFields();

    QList<TqvFieldDef> fFieldDefs;
    bool fFieldDefsKnown = false;
    std::vector<std::unique_ptr<TqvField>> fFields;
    bool fActive = false;
    bool fEof = true;
    bool fUniDirectional = false;
    int fRecNo = 0;
};
