/*
 * Holds statement parameters and infers a field type from a value where none was given. The list
 * owns its items through unique_ptr, so the pointers it hands out survive growth but not Clear or
 * assignment.
 */
#include "platform/data/params.h"

#include "platform/data/database_error.h"
#include "platform/runtime/format.h"

#include <QDateTime>

QString ParamTypeIdent(TParamType type) {
    static const char* const idents[] = {"ptUnknown", "ptInput", "ptOutput", "ptInputOutput",
                                         "ptResult"};
    // Checked before indexing, since a cast can produce a value outside the table; 7 gives "7".
    if (type < ptUnknown || type > ptResult)
        return QString::number(int(type));
    return QString::fromLatin1(idents[type]);
}

TqvParam::TqvParam(QString name, TFieldType dataType, QVariant value, TParamType paramType)
    : fName(std::move(name))
    , fDataType(dataType)
    , fParamType(paramType) {
    // Runs after fDataType is set, so an explicit type is kept and only ftUnknown is inferred.
    SetValue(value);
}

void TqvParam::SetValue(const QVariant& value) {
    fValue = value;
    // The first non-null value fixes the type: after 5 it is ftInteger, and a later text leaves it
    // so. A null keeps ftUnknown, leaving the choice to the next value.
    if (fDataType == ftUnknown)
        fDataType = qvFieldTypeOfVariant(value);
}

TqvParams::TqvParams(const TqvParams& other)
    : TqvObject() {
    *this = other;
}

TqvParams& TqvParams::operator=(const TqvParams& other) {
    if (this == &other)
        return *this;
    // The copies are finished before fItems is replaced, so an exception midway leaves this list
    // as it was. Each item is cloned, and the two lists share no parameters.
    std::vector<std::unique_ptr<TqvParam>> copies;
    for (const auto& item : other.fItems)
        copies.push_back(std::make_unique<TqvParam>(*item));
    fItems = std::move(copies);
    return *this;
}

TqvParam* TqvParams::Items(int index) const {
    if (index < 0 || index >= Count())
        throw EqvListError(qvFormat("Parameter index out of range (%d)", {index}));
    return fItems[static_cast<size_t>(index)].get();
}

TqvParam* TqvParams::Add(const QString& name, TFieldType dataType, const QVariant& value,
                         TParamType paramType) {
    fItems.push_back(std::make_unique<TqvParam>(name, dataType, value, paramType));
    return fItems.back().get();
}

TqvParam* TqvParams::FindParam(const QString& name) const {
    // With a repeated name only the first use is found; the others must be reached by index.
    for (const auto& item : fItems)
        if (item->Name().compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

TqvParam* TqvParams::ParamByName(const QString& name) const {
    if (TqvParam* param = FindParam(name))
        return param;
    throw EqvDatabaseError(qvFormat("Parameter '%s' not found", {name}));
}

TFieldType qvFieldTypeOfVariant(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return ftUnknown;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::Short:
    case QMetaType::UShort:
        return ftSmallint;
    case QMetaType::Int:
    case QMetaType::UInt:
        return ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::Float:
    case QMetaType::Double:
        return ftFloat;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::QDateTime:
        return ftDateTime;
    case QMetaType::QByteArray:
        return ftVarBytes;
    default:
        // QString arrives here, as does each type without a case above, so an unexpected type is
        // described as text.
        return ftWideString;
    }
}
