#pragma once

#include "core/sql/engine/tokens.h"
#include "model/query_builder_intf.h"
#include "platform/runtime/method.h"
#include "platform/runtime/object.h"

#include <QString>

class QObject;
class TqvDatasource;
class TqvMetadataFieldsList;
class TqvQueryBuilder;
class TqvQueryBuilderControlOwner;
class TqvSubQuery;
class TqvUnionSubQuery;

// What a user message handler receives: the message's id and its text in the current
// language.
class TqvUserMessageParams : public TqvPersistent {
public:
    TqvUserMessageParams(TqvUserMessageId AMessageId, const QString& AMessage)
        : fMessageId(AMessageId)
        , fMessage(AMessage) {}

    TqvUserMessageId MessageId() const { return fMessageId; }
    const QString& Message() const { return fMessage; }
    // From another message's parameters: both values; anything else as the base does.
    void Assign(const TqvPersistent* ASource) override;

private:
    TqvUserMessageId fMessageId;
    QString fMessage;
};

// Single-handler events of the query-builder component. A handler that takes a value
// by reference may change the component's default answer.
using TqvSQLErrorEvent =
    TqvMethod<void(TqvObject* Sender, const QString& ASQL, const QString& AError,
                   const QString& AErrToken, TqvPos& AErrTokenPos)>;
using TqvWakeQueryEvent = TqvMethod<void(TqvQueryBuilder* Sender, bool& AAllow)>;
using TqvUserMessageEvent = TqvMethod<void(TqvQueryBuilder* Sender, TqvUserMessageParams* AParams)>;
using TqvFilterObjectEvent =
    TqvMethod<void(TqvQueryBuilder* Sender, const QString& AObjectName, bool& AVisible)>;
using TqvSubQueryChangingEvent =
    TqvMethod<void(TqvObject* ASender, TqvSubQuery* ASubQuery, bool& AAllow)>;
using TqvSubQueryChangedEvent = TqvMethod<void(TqvObject* ASender, TqvSubQuery* ASubQuery)>;
using TqvUnionSubQueryChangingEvent =
    TqvMethod<void(TqvObject* ASender, TqvUnionSubQuery* AUnionSubQuery, bool& AAllow)>;
using TqvUnionSubQueryChangedEvent =
    TqvMethod<void(TqvObject* ASender, TqvUnionSubQuery* AUnionSubQuery)>;
using TqvGetTabHeaderTextEvent =
    TqvMethod<void(TqvQueryBuilder* Sender, TqvSubQuery* AFor, QString& ACaption)>;
using TqvCustomizeDatasourceCaptionEvent =
    TqvMethod<void(TqvQueryBuilder* Sender, TqvUnionSubQuery* AUnionSubQuery,
                   TqvDatasource* ADatasource, QString& ACaption)>;
using TqvBeforeDeleteDatasourceEvent =
    TqvMethod<void(TqvQueryBuilder* Sender, TqvUnionSubQuery* AUnionSubQuery,
                   TqvDatasource* ADatasource, bool& AAllow)>;
using TqvCustomizeDatasourceFieldsListEvent = TqvMethod<void(
    TqvQueryBuilder* Sender, TqvDatasource* ADatasource, TqvMetadataFieldsList* AFieldsList)>;
using TqvModelControlEvent = TqvMethod<void(
    TqvQueryBuilder* Sender, TqvQueryBuilderControlOwner* AOwner, QObject* AControl)>;
using TqvBeforePropertiesDialogEvent = TqvMethod<void(
    TqvQueryBuilder* ASender, TqvQueryBuilderControlOwner* AControlOwner, bool& AAllow)>;
using TqvAfterPropertiesDialogEvent =
    TqvMethod<void(TqvQueryBuilder* ASender, TqvQueryBuilderControlOwner* AControlOwner)>;
using TqvValidatePopupMenuEvent =
    TqvMethod<void(TqvQueryBuilder* Sender, TqvQueryBuilderControlOwner* AControlOwner,
                   QObject* AForControl, QObject* APopupMenu)>;
