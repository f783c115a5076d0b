// The query-builder component's schema services: which objects the host lets the user
// see, the names it hands out and the name checks the model asks for.

#include "query_builder.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "model/datasource.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "widgets/query_builder_messages.h"

#include <QMessageBox>

void TqvQueryBuilder::FilterMetadataObject(TqvMetadataContainer*, TqvMetadataObject* AObject,
                                           bool& AVisible) {
    const TqvFilterObjectEvent* handler = nullptr;
    if (dynamic_cast<TqvMetadataTable*>(AObject))
        handler = &OnFilterTable;
    else if (dynamic_cast<TqvMetadataView*>(AObject))
        handler = &OnFilterView;
    else if (dynamic_cast<TqvMetadataProcedure*>(AObject))
        handler = &OnFilterProcedure;
    else if (dynamic_cast<TqvMetadataSynonym*>(AObject))
        handler = &OnFilterSynonym;
    if (handler && *handler)
        (*handler)(this, AObject->FullName()->QualifiedName(), AVisible);
}

template <class TObject>
QStringList TqvQueryBuilder::GetObjectNames(bool ASystem) {
    QStringList names;
    for (int i = 0; i < fMetadataContainer->Count(); ++i) {
        TqvMetadataObject* object = fMetadataContainer->GetItems(i);
        if (dynamic_cast<TObject*>(object) && object->System() == ASystem &&
            fMetadataContainer->IsMetadataObjectVisible(object))
            names.append(object->FullNameStrNotQuoted());
    }
    return names;
}

QStringList TqvQueryBuilder::GetTableNames(bool ASystem) {
    return GetObjectNames<TqvMetadataTable>(ASystem);
}

QStringList TqvQueryBuilder::GetViewNames(bool ASystem) {
    return GetObjectNames<TqvMetadataView>(ASystem);
}

QStringList TqvQueryBuilder::GetProcedureNames(bool ASystem) {
    return GetObjectNames<TqvMetadataProcedure>(ASystem);
}

QStringList TqvQueryBuilder::GetSynonymNames(bool ASystem) {
    return GetObjectNames<TqvMetadataSynonym>(ASystem);
}

bool TqvQueryBuilder::IsNameOfTable(const TSQLQualifiedName* AName) {
    return fMetadataContainer->FindTableByFullName(AName) != nullptr;
}

bool TqvQueryBuilder::IsNameOfView(const TSQLQualifiedName* AName) {
    return fMetadataContainer->FindViewByFullName(AName) != nullptr;
}

bool TqvQueryBuilder::IsNameOfProcedure(const TSQLQualifiedName* AName) {
    return fMetadataContainer->FindProcedureByFullName(AName) != nullptr;
}

// ---- generated query names ----

std::unique_ptr<TastTokenIdentifier>
TqvQueryBuilder::CreateUniqueQueryName(const QString& ABaseName) {
    const QString base = ABaseName.isEmpty() ? QStringLiteral("Query") : ABaseName;
    QString candidate;
    do
        candidate = base + QString::number(NextQueryNameNumber());
    while (!IsUniqueQueryName(candidate));
    return fSQLContext->ParseIdentifierQuoteIfNeed(candidate);
}

QString TqvQueryBuilder::CreateUniqueQueryNameStr() {
    return CreateUniqueQueryName(QString())->Token();
}

bool TqvQueryBuilder::IsUniqueQueryName(const QString& AName) const {
    for (TqvSubQuery* subQuery : fSubQueries->GetList())
        for (TqvUnionSubQuery* part : subQuery->PlainUnionSubQueries())
            for (TqvDatasource* datasource : part->GetChildrenRecursive<TqvDatasource>(false))
                if (datasource->Alias().compare(AName, Qt::CaseInsensitive) == 0)
                    return false;
    return true;
}

// ---- user messages ----

void TqvUserMessageParams::Assign(const TqvPersistent* ASource) {
    if (const auto* source = dynamic_cast<const TqvUserMessageParams*>(ASource)) {
        fMessageId = source->fMessageId;
        fMessage = source->fMessage;
        return;
    }
    TqvPersistent::Assign(ASource);
}

void TqvQueryBuilder::DoUserMessage(TqvUserMessageId AMessageId) {
    QString text;
    switch (AMessageId) {
    case qvMsgColumnNameAlreadyUsed:
        text = qvAstMessage(kqvQBColumnNameAlreadyUsed);
        break;
    case qvMsgDeletingAliasCauseConflict:
        text = qvAstMessage(kqvQBDeletingAliasCauseConflict);
        break;
    case qvMsgSelectingExpressionCauseConflict:
        text = qvAstMessage(kqvQBSelectingExpressionCauseConflict);
        break;
    default:
        throw EqvException(QStringLiteral("Unknown user message ID: ") +
                           QString::number(int(AMessageId)));
    }
    if (OnUserMessage) {
        TqvUserMessageParams params(AMessageId, text);
        OnUserMessage(this, &params);
        return;
    }
    QMessageBox::warning(nullptr, QString(), text, QMessageBox::Ok);
}
