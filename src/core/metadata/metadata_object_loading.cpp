// How a schema object loads its fields: the one loader behind LoadFields and
// LoadFieldsUnlessOffline, each kind's fields query and its request to the SQL context.

#include "core/metadata/metadata_object.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_parameter.h"
#include "core/metadata/metadata_provider.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/update_helpers.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

#include <QStringList>

namespace {

// Building a query without a syntax provider is a programming error, so it asserts.
// LoadFieldsInternal tests for the provider itself and then simply loads nothing.
const TqvBaseSyntaxProvider* FieldsQueryProvider(const TqvMetadataObject* AObject) {
    const TqvBaseSyntaxProvider* provider = AObject->SQLContext()->SyntaxProvider();
    QV_ASSERT_MSG(provider != nullptr, "qvAST: the SQL context has no syntax provider");
    return provider;
}

// The name is rendered with the context's builder for the server, because the result is put into
// query text that the server will read.
QString ServerName(const TqvMetadataObject* AObject) {
    return AObject->GetNameAsString(true, true, true,
                                    AObject->SQLContext()->SQLBuilderExpressionForServer());
}

// Clears the flag when the load ends, also by an exception.
class TqvLoadingFlag {
public:
    // The flag is held by reference, so it must outlive this object. Here it is a member of the
    // object being loaded.
    explicit TqvLoadingFlag(bool& AFlag)
        : fFlag(AFlag) {
        fFlag = true;
    }
    ~TqvLoadingFlag() { fFlag = false; }
    TqvLoadingFlag(const TqvLoadingFlag&) = delete;
    TqvLoadingFlag& operator=(const TqvLoadingFlag&) = delete;

private:
    bool& fFlag;
};

} // namespace

// Forced: asks the server even when the container works offline. A list already loaded is still
// left as it is.
void TqvMetadataObject::LoadFields(QObject* AConnection) {
    LoadFieldsInternal(AConnection, true);
}

void TqvMetadataObject::LoadFieldsUnlessOffline(QObject* AConnection) {
    LoadFieldsInternal(AConnection, false);
}

// Both public loaders end here. The order is: leave if loaded or already loading, raise the flag,
// fire the loading event, fill the fields, fire the loaded event. If filling throws, the loaded
// event does not fire, but the loading flag is still cleared.
void TqvMetadataObject::LoadFieldsInternal(QObject* AConnection, bool AForce) {
    // A synonym chain that leads back here is already being served.
    if (GetFields()->Loaded() || fLoadingFields)
        return;
    const TqvLoadingFlag loading(fLoadingFields);
    TqvMetadataContainer* container = MetadataContainer();
    qvInUpdateBracket(*this, [&] {
        if (container != nullptr && container->OnObjectMetadataLoading())
            container->OnObjectMetadataLoading()(container, this);
        // The context and its providers are read after the loading event, so a handler that sets
        // them is still in time for this load.
        TqvBaseSQLContext* context = SQLContext();
        TqvBaseMetadataProvider* metadataProvider = context->MetadataProvider();
        // A virtual object's fields come from its expression, not from the server.
        if (IsVirtualCalculatedObject()) {
            LoadVirtualFields(AConnection);
        } else if (context->SyntaxProvider() != nullptr && metadataProvider != nullptr) {
            // A connection given by the caller wins over the provider's own.
            QObject* connection =
                AConnection != nullptr ? AConnection : metadataProvider->GetConnection();
            // An object without a container counts as online. When offline stops an unforced load,
            // the loaded event below still fires.
            const bool offline = container != nullptr && container->WorkOffline();
            if (AForce || !offline)
                DoLoadFields(connection);
        }
        if (container != nullptr && container->OnObjectMetadataLoaded())
            container->OnObjectMetadataLoaded()(container, this);
    });
}

// A kind that does not override this loads no fields.
void TqvMetadataObject::DoLoadFields(QObject* /*AConnection*/) {}

QString TqvMetadataObject::GetQueryToLoadFields(const QString& AFieldList) const {
    return FieldsQueryProvider(this)->GetQueryToLoadFieldsForObject(AFieldList, ServerName(this));
}

// ---- tables and views ----

void TqvMetadataTable::DoLoadFields(QObject* AConnection) {
    SQLContext()->LoadMetadataForTable(AConnection, this);
}

QString TqvMetadataTable::GetQueryToLoadFields(const QString& AFieldList) const {
    return FieldsQueryProvider(this)->GetQueryToLoadFieldsForTable(AFieldList, ServerName(this));
}

void TqvMetadataView::DoLoadFields(QObject* AConnection) {
    SQLContext()->LoadMetadataForView(AConnection, this);
}

QString TqvMetadataView::GetQueryToLoadFields(const QString& AFieldList) const {
    return FieldsQueryProvider(this)->GetQueryToLoadFieldsForView(AFieldList, ServerName(this));
}

// ---- procedures ----

void TqvMetadataProcedure::DoLoadFields(QObject* AConnection) {
    SQLContext()->LoadMetadataForProcedure(AConnection, this);
}

QString TqvMetadataProcedure::GetQueryToLoadFields(const QString& AFieldList) const {
    QString arguments;
    // Each known parameter becomes one null argument, so that the call has the right number of
    // them: three parameters give "null,null,null". A loaded list with no parameters gives the
    // same empty text as a list not loaded yet.
    if (fParameters->Loaded()) {
        QStringList nulls;
        for (int i = 0; i < fParameters->Count(); ++i)
            nulls << QStringLiteral("null");
        arguments = nulls.join(QLatin1Char(','));
    }
    return FieldsQueryProvider(this)->GetQueryToLoadFieldsForProcedure(
        AFieldList, FullName()->QualifiedNameForServer(), arguments);
}

// ---- synonyms ----

void TqvMetadataSynonym::DoLoadFields(QObject* AConnection) {
    // A synonym whose target is known takes the target's fields; otherwise the SQL context is
    // asked about the synonym itself.
    TqvMetadataObject* target = ReferencedObject();
    if (target == nullptr) {
        SQLContext()->LoadMetadataForSynonym(AConnection, this);
        return;
    }
    // Null makes the target use its own provider's connection instead of the synonym's. If the
    // target leads back to this synonym, the loading flag ends the circle.
    target->LoadFields(nullptr);
    // Both may share one list, and then there is nothing to copy.
    if (target->GetFields() != Fields())
        Fields()->Assign(target->GetFields());
}

QString TqvMetadataSynonym::GetQueryToLoadFields(const QString& AFieldList) const {
    return FieldsQueryProvider(this)->GetQueryToLoadFieldsForSynonym(AFieldList, ServerName(this));
}
