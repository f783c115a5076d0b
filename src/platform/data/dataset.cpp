/*
 * Runs the cycle of opening, reading, advancing and closing over the Internal... operations that
 * descendants supply. Open has InternalOpen state the field definitions, makes one field object
 * for each and goes to the first row; Next then advances until fEof is set. Field objects read
 * back through FieldValue, which refuses a closed dataset or one at Eof.
 */
#include "platform/data/dataset.h"

#include "platform/data/database_error.h"
#include "platform/runtime/format.h"

TqvDataset::TqvDataset(QObject* owner)
    : QObject(owner) {}

void TqvDataset::Open() {
    if (fActive)
        return;
    InternalOpen();
    try {
        CreateFields();
        fRecNo = 0;
        fEof = !InternalFirst();
    } catch (...) {
        // fActive is still false here, so Close would return at once; the cleanup has to be done
        // on the spot.
        fFields.clear();
        InternalClose();
        throw;
    }
    fActive = true;
}

void TqvDataset::Close() {
    if (!fActive)
        return;
    // Cleared before InternalClose, so a Close called again from there, or after it throws, does
    // nothing.
    fActive = false;
    fEof = true;
    fFields.clear();
    InternalClose();
}

void TqvDataset::SetActive(bool value) {
    if (value)
        Open();
    else
        Close();
}

void TqvDataset::First() {
    CheckActive();
    // Still on the first row, or there is none: returning here spares a second run and keeps First
    // legal on a unidirectional dataset.
    if (fRecNo == 0)
        return;
    if (fUniDirectional)
        throw EqvDatabaseError("Operation not allowed on a unidirectional dataset");
    fEof = !InternalFirst();
    fRecNo = 0;
}

void TqvDataset::Next() {
    CheckActive();
    if (fEof)
        return;
    fEof = !InternalNext();
    // Counts the step onto Eof too: after a single row fRecNo is 1, so IsEmpty stays false.
    ++fRecNo;
}

void TqvDataset::SetUniDirectional(bool value) {
    CheckInactive("UniDirectional");
    fUniDirectional = value;
}

TqvField* TqvDataset::Fields(int index) const {
    if (index < 0 || index >= FieldCount())
        throw EqvListError(qvFormat("Field index out of range (%d)", {index}));
    return fFields[static_cast<size_t>(index)].get();
}

TqvField* TqvDataset::FindField(const QString& name) const {
    for (const auto& field : fFields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TqvField* TqvDataset::FieldByName(const QString& name) const {
    if (TqvField* field = FindField(name))
        return field;
    throw EqvDatabaseError(qvFormat("Field '%s' not found", {name}));
}

const QList<TqvFieldDef>& TqvDataset::FieldDefs() {
    if (!fFieldDefsKnown && !fActive)
        InternalInitFieldDefs();
    return fFieldDefs;
}

QVariant TqvDataset::FieldValue(int index) const {
    CheckActive();
    if (fEof)
        throw EqvDatabaseError("The dataset has no current row");
    return InternalFieldValue(index);
}

void TqvDataset::SetFieldDefs(QList<TqvFieldDef> defs) {
    fFieldDefs = std::move(defs);
    fFieldDefsKnown = true;
}

void TqvDataset::InvalidateFieldDefs() {
    fFieldDefs.clear();
    fFieldDefsKnown = false;
}

void TqvDataset::CheckInactive(const QString& operation) const {
    if (fActive)
        throw EqvDatabaseError(qvFormat("Cannot change %s of an open dataset", {operation}));
}

void TqvDataset::CheckActive() const {
    if (!fActive)
        throw EqvDatabaseError("The dataset is closed");
}

void TqvDataset::CreateFields() {
    // Field pointers handed out earlier die here and in Close, so callers must fetch them again
    // after reopening.
    fFields.clear();
    for (int i = 0; i < fFieldDefs.size(); ++i)
        fFields.push_back(std::make_unique<TqvField>(this, i, fFieldDefs[i]));
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_dataset.cpp"
