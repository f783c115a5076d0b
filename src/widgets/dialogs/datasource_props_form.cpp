/*
 * Loads a FROM item into edits, checks what the user changed and writes the changes back to the
 * model. LoadProps must run first: it sets ds, dso and fromFunction, which the other steps use,
 * and keeps the loaded texts as oldName, oldAlias and oldParams. The checks and the saving compare
 * with these or with the current alias, so an untouched field is neither parsed nor written.
 * CheckCanClose reports a problem by throwing, before SaveProps alters anything. Changed
 * parameters are parsed in both steps, first as a test and then for their result.
 */
#include "widgets/dialogs/datasource_props_form.h"

#include "core/sql/ast/ast_messages.h"
#include "core/sql/ast/expressions/expression_item.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/engine/sql_error.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/datasource.h"
#include "model/datasource_object.h"
#include "model/datasource_query.h"
#include "model/edit_messages.h"
#include "model/query_builder_editing.h"
#include "model/sub_query.h"
#include "model/union_sub_query.h"
#include "platform/runtime/exceptions.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr TqvAstMessage kqvQBDuplicatedName{"qvQBDuplicatedName", "Name \"%s\" already exists"};
constexpr int kDatasourceEditWidth = 340;
constexpr int kParamsMemoHeight = 50;

// The segments before Caption repeat the object names given to the controls in the constructor and
// must change along with them.
const QStringList kDatasourcePropsTexts = {
    QStringLiteral("Caption"),
    QStringLiteral("pButtons.bOk.Caption"),
    QStringLiteral("pButtons.bCancel.Caption"),
    QStringLiteral("pDatasource.lObject.Caption"),
    QStringLiteral("pDatasource.lAlias.Caption"),
    QStringLiteral("pParams.lParams.Caption"),
};

// AParent must already have a layout, as the edit is appended to it; the order of calls is
// therefore the order on screen.
QLineEdit* NewDatasourceEdit(const QString& AName, QWidget* AParent) {
    auto* edit = new QLineEdit(AParent);
    edit->setObjectName(AName);
    edit->setMinimumWidth(kDatasourceEditWidth);
    AParent->layout()->addWidget(edit);
    return edit;
}

} // namespace

TqvDatasourcePropsForm::TqvDatasourcePropsForm(QWidget* AParent)
    : TqvQBPropertiesForm(AParent) {
    setWindowTitle(QStringLiteral("Datasource Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* pDatasource = new QWidget(this);
    pDatasource->setObjectName(QStringLiteral("pDatasource"));
    // Constructing the layout with the panel as parent installs it there, and the panel owns it.
    // It has to come before the labels and edits that are added through layout().
    new QVBoxLayout(pDatasource);
    pDatasource->layout()->setContentsMargins(0, 0, 0, 0);
    pDatasource->layout()->addWidget(
        new TqvDialogLabel(QStringLiteral("lObject"), QStringLiteral("Object"), pDatasource));
    eObj = NewDatasourceEdit(QStringLiteral("eObj"), pDatasource);
    // Read-only by default; LoadProps opens the edit for a common table expression, the one case
    // in which the name can be changed.
    eObj->setReadOnly(true);
    eObj->setBackgroundRole(QPalette::Button);
    pDatasource->layout()->addWidget(
        new TqvDialogLabel(QStringLiteral("lAlias"), QStringLiteral("Alias"), pDatasource));
    eAlias = NewDatasourceEdit(QStringLiteral("eAlias"), pDatasource);
    layout->addWidget(pDatasource);
    pParams = new QWidget(this);
    pParams->setObjectName(QStringLiteral("pParams"));
    auto* paramsLayout = new QVBoxLayout(pParams);
    paramsLayout->setContentsMargins(0, 0, 0, 0);
    paramsLayout->addWidget(
        new TqvDialogLabel(QStringLiteral("lParams"), QStringLiteral("Parameters"), pParams));
    mParams = new QPlainTextEdit(pParams);
    mParams->setObjectName(QStringLiteral("mParams"));
    mParams->setFixedHeight(kParamsMemoHeight);
    paramsLayout->addWidget(mParams);
    layout->addWidget(pParams);
    layout->addStretch(1);
    layout->addWidget(ButtonsPanel());
    StartLocalizing(kDatasourcePropsTexts);
}

void TqvDatasourcePropsForm::LoadProps() {
    // The form accepts only datasources. dso stays null for the other kinds of datasource, so each
    // use of it has to test for that.
    ds = dynamic_cast<TqvDatasource*>(obj);
    QV_ASSERT(ds != nullptr);
    dso = dynamic_cast<TqvDataSourceObject*>(ds);
    TSQLFromSource* source = ds->FromSource();
    fromFunction = dynamic_cast<TSQLFromFunction*>(source);
    if (fromFunction && fromFunction->Params() && fromFunction->Params()->Count() > 0)
        FillParams();
    // Shown for any function, even one without parameters, so that some can be entered.
    pParams->setVisible(fromFunction != nullptr);
    // A function shows its name alone, since its parameters have their own memo and ParseCall
    // joins the two again. Other sources show the name they refer to, or their whole SQL if they
    // have none. With no source the edit is left as it is.
    if (fromFunction)
        eObj->setText(fromFunction->Name()->SimpleSQL(SQLContext()->SQLBuilderMetadata()));
    else if (const TSQLDatabaseObject* name = source ? source->SourceName() : nullptr)
        eObj->setText(
            const_cast<TSQLDatabaseObject*>(name)->SimpleSQL(SQLContext()->SQLBuilderExpression()));
    else if (source)
        eObj->setText(source->SimpleSQL(SQLContext()->SQLBuilderExpression()));
    eAlias->setText(ds->Alias());
    if (dso && dso->SubQueryCTE()) {
        eObj->setReadOnly(false);
        eObj->setBackgroundRole(QPalette::Base);
    }
    // Read back from the controls rather than from the model, so that any change a control makes
    // to its text while loading does not look like an edit by the user.
    oldName = eObj->text();
    oldAlias = eAlias->text();
    oldParams = mParams->toPlainText();
    eAlias->setFocus();
    adjustSize();
}

// Needs a function with a parameter list, which LoadProps has checked. Two parameters 1 and 2
// become the text 1,2; it is later parsed as a whole and never split at commas.
void TqvDatasourcePropsForm::FillParams() {
    QStringList params;
    const TSQLExpressionsList* list = fromFunction->Params();
    for (int i = 0; i < list->Count(); ++i)
        params << list->GetItems(i)->SimpleSQL(SQLContext()->SQLBuilderExpression());
    mParams->setPlainText(params.join(u','));
}

void TqvDatasourcePropsForm::CheckCanClose() {
    CheckAlias();
    CheckName();
    // Only the exception matters here; the parsed source is thrown away, and SaveParams parses the
    // text again.
    if (mParams->toPlainText() != oldParams)
        ParseCall();
}

void TqvDatasourcePropsForm::CheckAlias() {
    const QString alias = eAlias->text();
    // An empty alias is allowed: SaveProps then removes the alias or, for a query, makes up a
    // name.
    if (alias.isEmpty() || alias == oldAlias)
        return;
    const std::unique_ptr<TastTokenIdentifier> identifier =
        SQLContext()->ParseIdentifierQuoteIfNeed(alias);
    const TSQLAliasObjectAlias* current = ds->AliasAST();
    // IsUniqueAlias is given only the identifier, not the datasource it is for. A new spelling
    // that the context treats as equal to the present alias is therefore let through before
    // asking, or it could clash with itself.
    const bool sameAsCurrent = current && current->Alias() &&
                               SQLContext()->IsIdentifiersEqual(current->Alias(), identifier.get());
    if (!sameAsCurrent && !ds->ParentUnionSubQuery()->IsUniqueAlias(identifier.get()))
        throw EqvException(qvAstMessage(kqvQBDuplicatedAlias, {alias}));
}

void TqvDatasourcePropsForm::CheckName() {
    const QString name = eObj->text();
    if (name == oldName)
        return;
    // The edit is writable only for a common table expression, so a changed name implies that
    // there is one.
    QV_ASSERT(dso != nullptr && dso->SubQueryCTE() != nullptr);
    const std::unique_ptr<TastTokenIdentifier> identifier =
        SQLContext()->ParseIdentifierQuoteIfNeed(name);
    if (!dso->SubQueryCTE()->CanRenameCTETo(identifier.get()))
        throw EqvException(qvAstMessage(kqvQBDuplicatedName, {name}));
}

std::unique_ptr<TSQLFromSource> TqvDatasourcePropsForm::ParseCall() const {
    // For the name f and the text 1,2 this gives f(1,2). Both arguments are passed to one arg
    // call, so a %1 or %2 inside the texts is not replaced in turn.
    const QString call = QStringLiteral("%1(%2)").arg(eObj->text(), mParams->toPlainText());
    try {
        return SQLContext()->ParseDatasource(
            SQLContext()->SyntaxProvider()->CreateWrapperForStoredProc(call));
    } catch (const EqvSQLError& error) {
        // Turns the parser's error into the same exception type the other checks throw, keeping
        // its message.
        throw EqvException(error.Message());
    }
}

void TqvDatasourcePropsForm::SaveProps() {
    if (eAlias->text() != ds->Alias()) {
        // A query whose alias was emptied gets a generated unique name, whereas other datasources
        // get the empty alias as entered.
        if (eAlias->text().isEmpty() && dynamic_cast<TqvDatasourceQuery*>(ds))
            ds->SetAlias(qvCreateUniqueQueryNameStr(ds->QueryBuilder(), QString()));
        else
            ds->SetAlias(eAlias->text());
    }
    // RenameCTE receives a plain pointer; the parsed identifier is a temporary that lives until
    // the call has returned.
    if (eObj->text() != oldName && dso && dso->SubQueryCTE())
        dso->SubQueryCTE()->RenameCTE(SQLContext()->ParseIdentifierQuoteIfNeed(eObj->text()).get());
    if (mParams->toPlainText() != oldParams)
        SaveParams();
}

void TqvDatasourcePropsForm::SaveParams() {
    const std::unique_ptr<TSQLFromSource> parsed = ParseCall();
    const auto* call = dynamic_cast<const TSQLFromFunction*>(parsed.get());
    if (call == nullptr || fromFunction == nullptr)
        return;
    // The parameters are cloned because the parsed call is destroyed at the end of this method. An
    // emptied memo yields no parameters, and the existing list is then cleared.
    if (call->Params() && call->Params()->Count() > 0)
        fromFunction->SetParams(call->Params()->Clone(SQLContext()));
    else if (fromFunction->Params())
        fromFunction->Params()->Clear();
    // The parameters were changed directly in the syntax tree, so the datasource has to be told
    // that its SQL is different now.
    ds->NotifySQLUpdated();
}

// The meta-object code compiles here, in a unity batch that already reads its headers,
// instead of in a translation unit of its own.
#include "moc_datasource_props_form.cpp"
