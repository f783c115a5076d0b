// The SQL text road of the query-builder component: text to model, model to text,
// sleep mode and the query-changed handling.

#include "query_builder.h"

#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/context_messages.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "model/component_update_scope.h"
#include "model/model_helpers.h"
#include "model/query.h"
#include "model/query_layout.h"
#include "model/union_sub_query.h"
#include "widgets/query_builder_messages.h"

#include <QMetaObject>

namespace {

// Blanks and control characters at both ends do not count.
bool IsBlankText(const QString& AText) {
    for (QChar c : AText)
        if (!c.isSpace() && c.category() != QChar::Other_Control)
            return false;
    return true;
}

} // namespace

// ---- writing SQL ----

void TqvQueryBuilder::SetSyncSql(const QString& AValue) {
    fLog.Debug(QStringLiteral("SetSyncSql: Sql = \"") + AValue + QLatin1Char('"'));
    if (fAllowSleepMode && !IsBlankText(AValue) && !IsSelectStatement(AValue)) {
        SetSleepMode(true);
        SetSleepModeText(AValue);
        return;
    }
    // Parsed before waking: text that does not parse leaves a sleeping component with
    // the text it keeps.
    std::unique_ptr<TSQLSelectStatement> statement = ParseSQLText(AValue);
    if (!statement)
        return;
    SetSleepMode(false);
    TSQLBuilder* builder = fSQLContext->SQLBuilderExpressionForServer();
    if (fQuery->GetResultSQL(builder) != statement->SimpleSQL(builder))
        LoadQueryFromAST(std::move(statement));
}

bool TqvQueryBuilder::IsSelectStatement(const QString& ASQL) const {
    return fSQLContext->IsSelectStatement(ASQL);
}

std::unique_ptr<TSQLSelectStatement> TqvQueryBuilder::ParseSQLText(const QString& AText) {
    if (!GetSyntaxProvider())
        throw EqvException(qvNoSyntaxProviderMessage());
    try {
        std::unique_ptr<TSQLSelectStatement> statement;
        if (!AText.trimmed().isEmpty())
            statement = fSQLContext->ParseSelect(AText);
        if (!statement)
            statement = NewDefaultStatement();
        PrepareParsedStatement(statement.get());
        if (fParsingErrorOnUnknownObjects)
            CheckUnknownObjects(statement.get());
        return statement;
    } catch (const EqvSQLError& E) {
        if (!OnSQLError)
            throw;
        TqvPos position = E.ErrorPos();
        OnSQLError(this, AText, E.Message(), E.ErrorTokenValue(), position);
        return nullptr;
    }
}

std::unique_ptr<TSQLSelectStatement> TqvQueryBuilder::NewDefaultStatement() {
    std::unique_ptr<TSQLSelectStatement> statement = TSQLSelectStatement::Create(fSQLContext.get());
    statement->Add(qvNewSelectOfAllColumns(fSQLContext.get()));
    return statement;
}

void TqvQueryBuilder::PrepareParsedStatement(TSQLSelectStatement* AStatement) {
    // An ORDER BY after a single SELECT belongs to that SELECT.
    if (AStatement->OrderBy && AStatement->Count() == 1) {
        auto* select = qvAstCast<TSQLSubQuerySelectExpression>(AStatement->GetItems(0));
        if (select && !select->OrderBy)
            select->OrderBy.reset(AStatement->OrderBy.release());
    }
    AStatement->SimplifyTreeRecursive();
    // Links to model objects a tree built elsewhere may carry mean nothing here.
    TSQLFromSourcesList sources;
    AStatement->GetReferencedDatasourcesRecursive(sources);
    for (TSQLFromSource* source : sources)
        source->Data = nullptr;
    AStatement->RestoreColumnPrefixRecursive(true);
    AStatement->PrepareAndFixupRecursive();
}

void TqvQueryBuilder::CheckUnknownObjects(TSQLSelectStatement* AStatement) {
    TastNodeBaseList nodes;
    AStatement->GetMyChildrenRecursive(nodes, true);
    for (TastNodeBase* node : nodes) {
        auto* source = qvAstCast<TSQLFromObject>(node);
        if (!source || !source->FromObj || source->MetadataObject() || source->CTEObject())
            continue;
        TSQLDatabaseObject* name = source->FromObj.get();
        const QString text = name->SimpleSQL(fSQLContext->SQLBuilderExpression());
        const QString message = qvAstMessage(kqvQBUnknownObjectName, {text});
        TqvPos position;
        if (name->Count() > 0)
            position = name->GetItems(name->Count() - 1)->Position();
        throw EqvSQLError(message, text, position);
    }
}

void TqvQueryBuilder::SetSqlAst(std::unique_ptr<TSQLSelectStatement> AValue) {
    if (!AValue)
        throw EqvException(QStringLiteral("TqvQueryBuilder.SetSqlAst: cannot load null AST tree"));
    if (AValue->SQLContext() != fSQLContext.get())
        throw EqvException(QStringLiteral(
            "TqvQueryBuilder.SetSqlAst: cannot load AST tree referencing different SQLContext"));
    PrepareParsedStatement(AValue.get());
    LoadQueryFromAST(std::move(AValue));
}

void TqvQueryBuilder::LoadQueryFromAST(std::unique_ptr<TSQLSelectStatement> AStatement) {
    QV_ASSERT(AStatement != nullptr && AStatement->SQLContext() == fSQLContext.get());
    {
        TqvComponentUpdateScope update(this);
        fQueryLoadingFlag = true;
        const auto clearFlag = qScopeGuard([this] { fQueryLoadingFlag = false; });
        std::unique_ptr<TqvLayoutItem> layout;
        if (fQuery->ControlsCreated())
            layout = TqvLayout::GetLayout(fQuery.get());
        ClearQuery();
        fQuery->LoadFromAST(std::move(AStatement));
        if (layout)
            TqvLayout::SetLayout(fQuery.get(), layout.get());
    }
    // The old model's controls go once the current event has returned.
    if (!fDestroyContainedControlsMsgPosted && !fControlsToDestroy.isEmpty()) {
        fDestroyContainedControlsMsgPosted = true;
        QMetaObject::invokeMethod(
            this, [this] { DestroyQueuedControls(); }, Qt::QueuedConnection);
    }
}

// ---- clearing ----

void TqvQueryBuilder::ClearQuery() {
    fQuery->SetActiveUnionSubquery(nullptr);
    fActiveSubQuery = fQuery.get();
    fUniqueQueryNameCounter = 1;
    fQuery->Clear();
}

void TqvQueryBuilder::Clear() {
    TqvComponentUpdateScope update(this);
    std::unique_ptr<TqvLayoutItem> layout;
    if (fQuery->ControlsCreated())
        layout = TqvLayout::GetLayout(fQuery.get());
    if (!fDestroying) {
        fQuery->SetActiveUnionSubquery(nullptr);
        if (fActiveSubQuery == fQuery.get()) {
            bool allow = true;
            if (OnActiveSubQueryChanging)
                OnActiveSubQueryChanging(this, fQuery.get(), allow);
            fSubQueryChanging.Fire(this);
            if (OnActiveSubQueryChanged)
                OnActiveSubQueryChanged(this, fQuery.get());
            fSubQueryChanged.Fire(this);
        } else {
            SetActiveSubQuery(fQuery.get());
        }
    }
    fUniqueQueryNameCounter = 1;
    fQuery->Clear();
    if (!fDestroying)
        fQuery->SetActiveUnionSubquery(fQuery->Add());
    if (layout)
        TqvLayout::SetLayout(fQuery.get(), layout.get());
}

// ---- reading SQL ----

QString TqvQueryBuilder::GetSyncSql() {
    if (fSleepMode)
        return fSleepModeText;
    if (IsEmptySelectStatement(GetResultQueryAST()))
        return QString();
    return fQuery->GetResultSQL(fSQLContext->SQLBuilderExpressionForServer());
}

QString TqvQueryBuilder::GetActivePartSQL(TqvQueryPart ATargetQueryPart) {
    switch (ATargetQueryPart) {
    case qvqpQuery:
        if (fSleepMode)
            return fSleepModeText;
        return GetResultQueryAST()->SimpleSQL(fSQLContext->SQLBuilderExpression());
    case qvqpSubQuery:
        return fActiveSubQuery->SQL();
    case qvqpUnionSubQuery:
        if (TqvUnionSubQuery* part = fActiveSubQuery->ActiveUnionSubquery())
            return part->SQL();
        return QString();
    }
    return QString();
}

std::unique_ptr<TSQLSelectStatement> TqvQueryBuilder::GetSqlAst(TqvBaseSQLContext* ASqlContext) {
    if (fSleepMode)
        return nullptr;
    GetResultQueryAST();
    return qvAstDowncast<TSQLSelectStatement>(fQuery->CloneResultAST(ASqlContext));
}

TSQLSelectStatement* TqvQueryBuilder::GetResultQueryAST() {
    if (!fResultQueryAST)
        RebuildResultQueryAST();
    return fResultQueryAST.get();
}

void TqvQueryBuilder::RebuildResultQueryAST() {
    fResultQueryAST.reset();
    std::unique_ptr<TSQLSelectStatement> statement =
        qvAstDowncast<TSQLSelectStatement>(fQuery->ResultAST());
    statement->RestoreColumnPrefixRecursive(true);
    statement->PrepareAndFixupRecursive(TSQLWithClauseItemsList(), TSQLFromSourcesList(), nullptr);
    fResultQueryAST = std::move(statement);
}

void TqvQueryBuilder::DropResultQueryAST() {
    fResultQueryAST.reset();
}

// ---- sleep mode ----

void TqvQueryBuilder::SetSleepMode(bool AValue) {
    if (fSleepMode == AValue)
        return;
    fSleepMode = AValue;
    if (!AValue)
        fSleepModeText.clear();
    const TNotifyEvent& event = AValue ? OnSleep : OnWake;
    if (event)
        event(this);
}

void TqvQueryBuilder::SetSleepModeText(const QString& AText) {
    if (AText == fSleepModeText)
        return;
    // Cleared by the outermost EndUpdate, so the change the clearing announces does
    // not wake the component.
    fSleepModeSettingText = true;
    TqvComponentUpdateScope update(this);
    Clear();
    fSleepModeText = AText;
    // The text is the query now: announced once, when the bracket closes, even when
    // the model was empty already.
    fQuery->NotifySQLUpdated();
}

void TqvQueryBuilder::WakeRefused() {
    fSleepModeSettingText = true;
    TqvComponentUpdateScope update(this);
    Clear();
}

// ---- changes ----

void TqvQueryBuilder::HandleQueryChanged() {
    bool allow = true;
    if (fSleepMode && !fSleepModeSettingText && OnWakeQuery)
        OnWakeQuery(this, allow);
    if (allow) {
        if (!fSleepModeSettingText)
            SetSleepMode(false);
        DropResultQueryAST();
        DoSQLUpdated();
    } else if (fSleepMode) {
        QMetaObject::invokeMethod(
            this, [this] { WakeRefused(); }, Qt::QueuedConnection);
    }
}

void TqvQueryBuilder::DoSQLUpdated() {
    if (OnSQLUpdated)
        OnSQLUpdated(this);
    fOnSqlUpdatedEvent.Fire(this);
}

void TqvQueryBuilder::HandleSyntaxProviderChanged(TqvObject*) {
    if (!fDestroying)
        HandleQueryChanged();
}
