#pragma once

#include "core/sql/engine/tokens.h"
#include "model/query_builder_intf.h"
#include "platform/runtime/method.h"
#include "platform/runtime/object.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class IqvExpressionBuilderParams;
class QMimeData;
class QObject;
class TqvDatasource;
class TqvMetadataObject;
class TqvLink;
class TqvMetadataField;
class TqvMetadataProcedure;
class TqvMetadataRelation;
class TSQLFromSource;
class TSQLQualifiedName;
class TqvMetadataFieldsList;
class TqvSelectItem;
class TqvSelectList;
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
// The text of a node of the schema tree (its caption or its hint), which the host may
// change; the object is null for database, schema and type nodes.
using TqvMetadataTreeTextEvent =
    TqvMethod<void(QObject* ASender, TqvMetadataObject* AMetadataObject, QString& AText)>;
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
// Checking and unchecking a field of a datasource box: the union part is the
// datasource's own. The two questions may refuse (AAllow False).
using TqvDatasourceFieldQueryEvent =
    TqvMethod<void(TqvQueryBuilder* Sender, TqvUnionSubQuery* AUnionSubQuery,
                   TqvDatasource* ADatasource, TqvMetadataField* AField, bool& AAllow)>;
using TqvDatasourceFieldAddedEvent = TqvMethod<void(
    TqvQueryBuilder* Sender, TqvUnionSubQuery* AUnionSubQuery, TqvDatasource* ADatasource,
    TqvMetadataField* AField, TqvSelectItem* ASelectItem)>;
using TqvDatasourceFieldRemovedEvent =
    TqvMethod<void(TqvQueryBuilder* Sender, TqvUnionSubQuery* AUnionSubQuery,
                   TqvDatasource* ADatasource, TqvMetadataField* AField)>;

// A user's edit of a select-list grid cell, check boxes included ("1" and "0"): before it
// the host may change the new text or refuse the edit (AAllow False); after it, only when
// the edit was allowed and changed the text, the host learns what was written.
using TqvGridCellChangingEvent =
    TqvMethod<void(TqvQueryBuilder* Sender, TqvUnionSubQuery* AUnionSubQuery,
                   TqvSelectList* ASelectList, TqvSelectItem* ASelectItem, QObject* AGrid, int ACol,
                   int ARow, const QString& AOldText, QString& ANewText, bool& AAllow)>;
using TqvGridCellChangedEvent =
    TqvMethod<void(TqvQueryBuilder* Sender, TqvUnionSubQuery* AUnionSubQuery,
                   TqvSelectList* ASelectList, TqvSelectItem* ASelectItem, QObject* AGrid, int ACol,
                   int ARow, const QString& AOldText, const QString& ANewText)>;
// The user resized a column of a select-list grid; the sender is the grid.
using TqvSelectListColumnWidthsChangedEvent = TqvMethod<void(QObject* Sender)>;
// The user asked for the expression builder of a select-list cell; the handler writes
// its result through the parameters (SetNewExpression), now or later.
using TqvCustomExpressionBuilderEvent = TqvMethod<void(
    TqvQueryBuilder* Sender, const std::shared_ptr<IqvExpressionBuilderParams>& AParams)>;

// Adding datasources and links while editing. Before adding, the host may refuse the
// node (AAllow), change it in place or move it (APos); before an automatic link it may
// refuse the link (ARelation is null for a link of equal field names).
using TqvBeforeAddDatasourceEvent =
    TqvMethod<void(TqvQueryBuilder* Sender, TqvUnionSubQuery* AUnionSubQuery,
                   TSQLFromSource* ADatasourceAST, bool& AAllow, QPoint& APos)>;
using TqvAfterAddDatasourceEvent = TqvMethod<void(
    TqvQueryBuilder* Sender, TqvUnionSubQuery* AUnionSubQuery, TqvDatasource* ADatasource)>;
using TqvLinkCreatingEvent = TqvMethod<void(
    TqvQueryBuilder* Sender, TqvUnionSubQuery* AUnionSubQuery, TqvDatasource* AFromDatasource,
    TqvMetadataField* AFromField, TqvDatasource* AToDatasource, TqvMetadataField* AToField,
    TqvMetadataRelation* ACorrespondingMetadataRelation, bool& AAllow)>;
using TqvLinkCreatedEvent = TqvMethod<void(TqvQueryBuilder* Sender, TqvLink* ALink)>;
using TqvLinkDeletingEvent = TqvMethod<void(
    TqvQueryBuilder* Sender, TqvUnionSubQuery* AUnionSubQuery, TqvLink* ALink, bool& AAllow)>;
// May give the call text of a procedure being added, or abort adding it.
using TqvQueryProcedureParametersEvent =
    TqvMethod<void(TqvQueryBuilder* ASender, const TSQLQualifiedName* AStoredProcName,
                   TqvMetadataProcedure* AStoredProc, QString& AResultExpression, bool& AAbort)>;
// What is dragged over or dropped on a design pane that the pane does not take itself;
// the sender is the active sub-query's active union part, the point the pane's.
using TqvWorkAreaDragOverEvent = TqvMethod<void(TqvObject* Sender, const QMimeData* ASource,
                                                const QPoint& APoint, bool& AAccept)>;
using TqvWorkAreaDragDropEvent =
    TqvMethod<void(TqvObject* Sender, const QMimeData* ASource, const QPoint& APoint)>;
