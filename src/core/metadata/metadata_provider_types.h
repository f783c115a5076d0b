#pragma once

#include "platform/runtime/exceptions.h"
#include "platform/runtime/method.h"
#include "platform/runtime/object.h"

#include <QString>

class QObject;
class TqvDataset;
class TqvParams;

// A statement failed: the message names the error and the SQL text; the error the
// server or driver raised stays reachable as the inner exception.
class EqvQueryBuilderError : public EqvException {
    using EqvException::EqvException;
};

// How a metadata provider is to create a dataset: a forward-only cursor, read-only
// access, and whether the dataset scans its SQL text for parameter markers.
class TqvDatasetCreationParams : public TqvObject {
public:
    bool UniDirectional() const { return fUniDirectional; }
    void SetUniDirectional(bool AValue) { fUniDirectional = AValue; }
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool AValue) { fReadOnly = AValue; }
    bool ParseParams() const { return fParseParams; }
    void SetParseParams(bool AValue) { fParseParams = AValue; }

    // "TqvDatasetCreationParams{ ReadOnly: False, UniDirectional: False, ParseParams: True}"
    QString ToString() const;

private:
    bool fUniDirectional = false;
    bool fReadOnly = false;
    bool fParseParams = true;
};

// Events of a metadata provider; the sender is the provider (or the task that raises
// the event). Connections are components of the data-access library.
using TqvConnectionEvent = TqvMethod<void(TqvObject* ASender, QObject* AConnection)>;
// May supply the dataset (ADataset is null on entry); the provider then owns it.
using TqvCreateDatasetEvent =
    TqvMethod<void(TqvObject* ASender, TqvDataset*& ADataset, QObject* AConnection,
                   const TqvDatasetCreationParams& AParams)>;
using TqvDatasetEvent = TqvMethod<void(TqvObject* ASender, TqvDataset* ADataset)>;
using TqvDatasetSetSqlEvent =
    TqvMethod<void(TqvObject* ASender, TqvDataset* ADataset, const QString& ASql)>;
// AParams may be null.
using TqvDatasetSetParamsEvent =
    TqvMethod<void(TqvObject* ASender, TqvDataset* ADataset, const TqvParams* AParams)>;
