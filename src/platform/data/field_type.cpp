/*
 * Names field types and picks out the temporal ones, working from the enumeration's ordinals
 * alone.
 */
#include "platform/data/field_type.h"

namespace {
// The ordinal is the index, so the order must match TFieldType exactly. The size is ftSingle + 1 =
// 52; with too few strings the array still compiles and ends in null pointers.
const char* const kFieldTypeIdents[kFieldTypeCount] = {
    "ftUnknown",      "ftString",      "ftSmallint", "ftInteger",       "ftWord",
    "ftBoolean",      "ftFloat",       "ftCurrency", "ftBCD",           "ftDate",
    "ftTime",         "ftDateTime",    "ftBytes",    "ftVarBytes",      "ftAutoInc",
    "ftBlob",         "ftMemo",        "ftGraphic",  "ftFmtMemo",       "ftParadoxOle",
    "ftDBaseOle",     "ftTypedBinary", "ftCursor",   "ftFixedChar",     "ftWideString",
    "ftLargeint",     "ftADT",         "ftArray",    "ftReference",     "ftDataSet",
    "ftOraBlob",      "ftOraClob",     "ftVariant",  "ftInterface",     "ftIDispatch",
    "ftGuid",         "ftTimeStamp",   "ftFMTBcd",   "ftFixedWideChar", "ftWideMemo",
    "ftOraTimeStamp", "ftOraInterval", "ftLongWord", "ftShortint",      "ftByte",
    "ftExtended",     "ftConnection",  "ftParams",   "ftStream",        "ftTimeStampOffset",
    "ftObject",       "ftSingle",
};
} // namespace

QString FieldTypeIdent(TFieldType type) {
    const int ordinal = int(type);
    // An enum made from a stored number can hold any int: 24 gives "ftWideString", 52 gives "52".
    if (ordinal < 0 || ordinal >= kFieldTypeCount)
        return QString::number(ordinal);
    return QString::fromLatin1(kFieldTypeIdents[ordinal]);
}

bool IsDateTimeFieldType(TFieldType type) {
    // A new temporal type must be listed here, or it falls to the default and counts as something
    // else.
    switch (type) {
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp:
    case ftOraInterval:
    case ftTimeStampOffset:
        return true;
    default:
        return false;
    }
}
