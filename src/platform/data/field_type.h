#pragma once

#include <QString>

// The dataset field types, numbered as the metadata XML and the catalog loaders
// store them (ftString is 1, ftInteger 3, ftWideString 24, ftSingle 51).
enum TFieldType : int {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftWord,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBytes,
    ftVarBytes,
    ftAutoInc,
    ftBlob,
    ftMemo,
    ftGraphic,
    ftFmtMemo,
    ftParadoxOle,
    ftDBaseOle,
    ftTypedBinary,
    ftCursor,
    ftFixedChar,
    ftWideString,
    ftLargeint,
    ftADT,
    ftArray,
    ftReference,
    ftDataSet,
    ftOraBlob,
    ftOraClob,
    ftVariant,
    ftInterface,
    ftIDispatch,
    ftGuid,
    ftTimeStamp,
    ftFMTBcd,
    ftFixedWideChar,
    ftWideMemo,
    ftOraTimeStamp,
    ftOraInterval,
    ftLongWord,
    ftShortint,
    ftByte,
    ftExtended,
    ftConnection,
    ftParams,
    ftStream,
    ftTimeStampOffset,
    ftObject,
    ftSingle,
};

constexpr int kFieldTypeCount = ftSingle + 1;

// The identifier of a field type ("ftWideString"), as log entries name it; an
// ordinal outside the enumeration gives its number.
QString FieldTypeIdent(TFieldType type);

// True for the date, time, timestamp and interval types.
bool IsDateTimeFieldType(TFieldType type);
