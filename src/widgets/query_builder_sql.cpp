// The SQL text road of the query-builder component: text to model, model to text,
// sleep mode and the query-changed handling.

#include "widgets/query_builder_core.h"

#include "core/sql/ast/fixup/query_fixup.h"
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
#include "model/sql_builder_component.h"
#include "model/union_sub_query.h"
#include "widgets/query_builder.h"
#include "widgets/query_builder_messages.h"

#include <QMetaObject>

namespace {

// Blanks and control characters at both ends do not count.
bool IsBlankText(const QString& AText) {
    // An empty string never enters the loop and so counts as blank.
    for (QChar c : AText)
        if (!c.isSpace() && c.category() != QChar::Other_Control)
            return false;
    return true;
}

} // namespace

// ---- writing SQL ----

void TqvQueryBuilderCore::SetSyncSql(const QString& AValue) {
    fLog.Debug(QStringLiteral("SetSyncSql: Sql = \"") + AValue + QLatin1Char('"'));
    // Blank text never puts the component to sleep; it goes on to ParseSQLText(), where empty text
    // becomes the default statement. Text that is not a SELECT is kept as it stands, without being
    // parsed.
    if (fAllowSleepMode && !IsBlankText(AValue) && !IsSelectStatement(AValue)) {
        // The switch comes first, so an OnSleep handler runs before the new text is stored. If the
        // component sleeps already, this call does nothing and only the kept text is replaced.
        SetSleepMode(true);
        SetSleepModeText(AValue);
        return;
    }
    // Parsed before waking: text that does not parse leaves a sleeping component with
    // the text it keeps.
    std::unique_ptr<TSQLSelectStatement> statement = ParseSQLText(AValue);
    // Null means an OnSQLError handler has taken the error; the model and the sleep state are then
    // left as they were.
    if (!statement)
        return;
    SetSleepMode(false);
    TSQLBuilder* builder = fSQLContext->SQLBuilderExpressionForServer();
    // Both sides are written by the same builder, so the comparison is between two generated texts
    // and not with AValue itself. When they agree the model is not rebuilt, and its objects and
    // layout stay.
    if (fQuery->GetResultSQL(builder) != statement->SimpleSQL(builder))
        LoadQueryFromAST(std::move(statement));
}

bool TqvQueryBuilderCore::IsSelectStatement(const QString& ASQL) const {
    return fSQLContext->IsSelectStatement(ASQL);
}

// Returns null only when an OnSQLError handler has been told of the error; without a handler the
// exception goes on to the caller. Exceptions other than EqvSQLError pass through in either case.
std::unique_ptr<TSQLSelectStatement> TqvQueryBuilderCore::ParseSQLText(const QString& AText) {
    if (!fSQLContext->SyntaxProvider())
        throw EqvException(qvNoSyntaxProviderMessage());
    try {
        std::unique_ptr<TSQLSelectStatement> statement;
        if (!AText.trimmed().isEmpty())
            statement = fSQLContext->ParseSelect(AText);
        // Covers both empty input, for which the parser is not called, and a parser that returned
        // no statement.
        if (!statement)
            statement = NewDefaultStatement();
        // Must precede the check below: the fix-up binds the sources, and CheckUnknownObjects()
        // takes a source without a binding for an unknown one. That check throws EqvSQLError
        // inside this try, so an unknown name is reported the same way as a parsing error.
        PrepareParsedStatement(statement.get());
        if (fParsingErrorOnUnknownObjects)
            CheckUnknownObjects(statement.get());
        return statement;
    } catch (const EqvSQLError& E) {
        if (!fComponent.OnSQLError)
            throw;
        TqvPos position = E.ErrorPos();
        fComponent.OnSQLError(&fComponent, AText, E.Message(), E.ErrorTokenValue(), position);
        return nullptr;
    }
}

std::unique_ptr<TSQLSelectStatement> TqvQueryBuilderCore::NewDefaultStatement() {
    std::unique_ptr<TSQLSelectStatement> statement = TSQLSelectStatement::Create(fSQLContext.get());
    statement->Add(qvNewSelectOfAllColumns(fSQLContext.get()));
    return statement;
}

void TqvQueryBuilderCore::PrepareParsedStatement(TSQLSelectStatement* AStatement) {
    // An ORDER BY after a single SELECT belongs to that SELECT.
    if (AStatement->OrderBy() && AStatement->Count() == 1) {
        // The cast gives null when the single item is of another kind; the ORDER BY then stays
        // with the statement, as it does when Count() is 2 or more. A SELECT that has an ORDER BY
        // of its own keeps it.
        auto* select = qvAstCast<TSQLSubQuerySelectExpression>(AStatement->GetItems(0));
        if (select && !select->OrderBy())
            select->SetOrderBy(AStatement->ExtractOrderBy());
    }
    // One walk simplifies, collects the sources the names are bound to, restores the
    // prefixes and clears the bindings; the fix-up then binds anew.
    TSQLFromSourcesList sources;
    qvRestorePrefixesAndClearBindings(AStatement, &sources);
    // Links to model objects a tree built elsewhere may carry mean nothing here.
    for (TSQLFromSource* source : sources)
        source->SetData(nullptr);
    // Runs last because it expects a tree whose bindings have been cleared.
    TqvPrepareAndFixupVisitor(nullptr).FixupClearedInContext(AStatement, {}, {});
}

// Stops at the first source bound neither to a metadata object nor to a common table expression,
// so one error is reported even when several names are unknown.
void TqvQueryBuilderCore::CheckUnknownObjects(TSQLSelectStatement* AStatement) {
    TastNodeBaseList nodes;
    AStatement->GetMyChildrenRecursive(nodes, true);
    for (TastNodeBase* node : nodes) {
        auto* source = qvAstCast<TSQLFromObject>(node);
        if (!source || !source->FromObj() || source->MetadataObject() || source->CTEObject())
            continue;
        TSQLDatabaseObject* name = source->FromObj();
        const QString text = name->SimpleSQL(fSQLContext->SQLBuilderExpression());
        const QString message = qvAstMessage(kqvQBUnknownObjectName, {text});
        TqvPos position;
        // The error points at the last part of the name: for a name of three parts that is item 2.
        // A name without parts leaves the position at its default.
        if (name->Count() > 0)
            position = name->GetItems(name->Count() - 1)->Position();
        throw EqvSQLError(message, text, position);
    }
}

// Takes ownership of the tree. Unlike SetSyncSql() it does not compare with the current query,
// look for unknown objects or switch sleep mode itself. Both refusals come before anything is
// changed.
void TqvQueryBuilderCore::SetSqlAst(std::unique_ptr<TSQLSelectStatement> AValue) {
    if (!AValue)
        throw EqvException(QStringLiteral("TqvQueryBuilder.SetSqlAst: cannot load null AST tree"));
    if (AValue->SQLContext() != fSQLContext.get())
        throw EqvException(QStringLiteral(
            "TqvQueryBuilder.SetSqlAst: cannot load AST tree referencing different SQLContext"));
    PrepareParsedStatement(AValue.get());
    LoadQueryFromAST(std::move(AValue));
}

void TqvQueryBuilderCore::LoadQueryFromAST(std::unique_ptr<TSQLSelectStatement> AStatement) {
    QV_ASSERT(AStatement != nullptr && AStatement->SQLContext() == fSQLContext.get());
    {
        // The locals are destroyed in reverse order, so fQueryLoadingFlag is false again by the
        // time this scope closes the update, also when loading throws.
        TqvComponentUpdateScope update(this);
        fQueryLoadingFlag = true;
        const auto clearFlag = qScopeGuard([this] { fQueryLoadingFlag = false; });
        std::unique_ptr<TqvLayoutItem> layout;
        // Taken before ClearQuery() empties the model and put back once the new one is loaded.
        // Without created controls there is no layout to keep.
        if (fQuery->ControlsCreated())
            layout = TqvLayout::GetLayout(fQuery.get());
        ClearQuery();
        fQuery->LoadFromAST(std::move(AStatement));
        if (layout)
            TqvLayout::SetLayout(fQuery.get(), layout.get());
    }
    // The old model's controls go once the current event has returned.
    if (!fControlsToDestroy.isEmpty())
        PostDestroyQueuedControls();
    UpdateSubQueryTabs();
}

// ---- clearing ----

void TqvQueryBuilderCore::ClearQuery() {
    // The quiet counterpart of Clear(): it sets fActiveSubQuery directly, announces nothing and
    // adds no union part, because LoadFromAST() fills the query next. The active part is let go
    // before Clear() empties the query it belongs to.
    fQuery->SetActiveUnionSubquery(nullptr);
    fActiveSubQuery = fQuery.get();
    fUniqueQueryNameCounter = 1;
    fQuery->Clear();
}

void TqvQueryBuilderCore::Clear() {
    TqvComponentUpdateScope update(this);
    std::unique_ptr<TqvLayoutItem> layout;
    if (fQuery->ControlsCreated())
        layout = TqvLayout::GetLayout(fQuery.get());
    if (!fDestroying) {
        fQuery->SetActiveUnionSubquery(nullptr);
        // When the root is active already, the question and the announcement are made here
        // directly. The answer is dropped, so a refusal does not stop the clearing.
        if (fActiveSubQuery == fQuery.get()) {
            (void)CanChangeActiveSubQuery(fQuery.get());
            AnnounceActiveSubQueryChanged(fQuery.get());
        } else {
            SetActiveSubQuery(fQuery.get());
        }
    }
    fUniqueQueryNameCounter = 1;
    fQuery->Clear();
    // A cleared query is left with one new union part, made active, except during destruction.
    if (!fDestroying)
        fQuery->SetActiveUnionSubquery(fQuery->Add());
    if (layout)
        TqvLayout::SetLayout(fQuery.get(), layout.get());
}

// ---- reading SQL ----

QString TqvQueryBuilderCore::GetSyncSql() {
    // A sleeping component answers with the kept text and does not consult the model.
    if (fSleepMode)
        return fSleepModeText;
    if (IsEmptySelectStatement(GetResultQueryAST()))
        return QString();
    return fQuery->GetResultSQL(fSQLContext->SQLBuilderExpressionForServer());
}

// Only the whole query respects sleep mode; the two narrower parts are read from the model even
// while the component sleeps.
QString TqvQueryBuilderCore::GetActivePartSQL(TqvQueryPart ATargetQueryPart) {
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

std::unique_ptr<TSQLSelectStatement>
TqvQueryBuilderCore::GetSqlAst(TqvBaseSQLContext* ASqlContext) {
    if (fSleepMode)
        return nullptr;
    // Called for its effect alone: it builds fResultQueryAST if a change has dropped it. The
    // caller owns the clone returned below.
    GetResultQueryAST();
    return qvAstDowncast<TSQLSelectStatement>(fQuery->CloneResultAST(ASqlContext));
}

// Built on first use after a change. The core keeps ownership, so the pointer is good only until
// DropResultQueryAST() or the next rebuild.
TSQLSelectStatement* TqvQueryBuilderCore::GetResultQueryAST() {
    if (!fResultQueryAST)
        RebuildResultQueryAST();
    return fResultQueryAST.get();
}

void TqvQueryBuilderCore::RebuildResultQueryAST() {
    // If a later step throws, the member stays null and the next GetResultQueryAST() tries again.
    fResultQueryAST.reset();
    // The query's tree, built for this copy alone unless the query keeps one: the SQL
    // text is written from this copy, which is then built once per change.
    std::unique_ptr<TSQLSelectStatement> statement =
        qvAstDowncast<TSQLSelectStatement>(fQuery->TakeResultAST());
    qvRestorePrefixesAndClearBindings(statement.get());
    TqvPrepareAndFixupVisitor(nullptr).FixupClearedInContext(statement.get(), {}, {});
    fResultQueryAST = std::move(statement);
}

void TqvQueryBuilderCore::DropResultQueryAST() {
    fResultQueryAST.reset();
}

// ---- sleep mode ----

void TqvQueryBuilderCore::SetSleepMode(bool AValue) {
    // Setting the mode it already has fires no event.
    if (fSleepMode == AValue)
        return;
    fSleepMode = AValue;
    if (!AValue)
        fSleepModeText.clear();
    // The event comes after the state has changed: an OnWake handler finds the component awake and
    // the kept text gone.
    const TNotifyEvent& event = AValue ? fComponent.OnSleep : fComponent.OnWake;
    if (event)
        event(&fComponent);
}

void TqvQueryBuilderCore::SetSleepModeText(const QString& AText) {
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

// Empties the model again after a change that OnWakeQuery refused. The kept text is untouched, and
// the flag stops this clearing from asking OnWakeQuery a second time.
void TqvQueryBuilderCore::WakeRefused() {
    fSleepModeSettingText = true;
    TqvComponentUpdateScope update(this);
    Clear();
}

// ---- changes ----

void TqvQueryBuilderCore::HandleQueryChanged() {
    // Without an OnWakeQuery handler a change to a sleeping component wakes it.
    bool allow = true;
    if (fSleepMode && !fSleepModeSettingText && fComponent.OnWakeQuery)
        fComponent.OnWakeQuery(&fComponent, allow);
    if (allow) {
        if (!fSleepModeSettingText)
            SetSleepMode(false);
        // Dropped before the listeners are told, so one that reads the SQL gets a tree built from
        // the changed model.
        DropResultQueryAST();
        UpdateQueryStructure();
        DoSQLUpdated();
    } else if (fSleepMode) {
        // Queued, so that the model is not cleared while the refused change is still on the call
        // stack. With the component as context, Qt discards the call if the component is destroyed
        // first.
        QMetaObject::invokeMethod(
            &fComponent, [this] { WakeRefused(); }, Qt::QueuedConnection);
    }
}

void TqvQueryBuilderCore::DoSQLUpdated() {
    // The component's own handler runs before the subscribers of fOnSqlUpdatedEvent.
    if (fComponent.OnSQLUpdated)
        fComponent.OnSQLUpdated(&fComponent);
    fOnSqlUpdatedEvent.Fire(&fComponent);
}

void TqvQueryBuilderCore::HandleSyntaxProviderChanged(TqvObject*) {
    if (!fDestroying)
        HandleQueryChanged();
}
