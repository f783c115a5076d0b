#pragma once

// The properties dialogs of the dialects. The dialect libraries are non-visual, so each
// dialect's dialogs live in the widgets layer (src/widgets/dialects/<tag>/) and are
// found here by the class of the syntax provider: for each provider class, one factory
// answers the dialog that edits a query object, or none (what a provider's
// GetEditPropsFormClass answers, together with making the form). The widgets' start-up
// registers the factories of every linked dialect; the query builder asks this registry
// when the model wants a properties dialog (IqvQueryBuilder::CreatePropertiesDialog).

#include "dialects/dialect_registration.h"
#include "model/query_builder_intf.h"

#include <QHash>

#include <memory>
#include <span>

struct QMetaObject;
class TqvBaseSyntaxProvider;
class TqvQueryBuilderControlOwner;

// Makes the dialog that edits ForObj (a link, a datasource or a union part; a factory
// tests the object's class, descendants included), or null when the dialect has no
// dialog for it. The caller owns the dialog.
using TqvPropertiesDialogFactory =
    std::unique_ptr<IqvPropertiesDialog> (*)(TqvQueryBuilderControlOwner* ForObj);

// The dialogs of one syntax-provider class.
struct TqvProviderDialogs {
    const QMetaObject* ProviderClass;
    TqvPropertiesDialogFactory Factory;
};

class TqvPropertiesDialogs {
public:
    // A second registration of one class is a programming error (EqvAssertionFailed).
    void Register(const QMetaObject* AProviderClass, TqvPropertiesDialogFactory AFactory);
    void Unregister(const QMetaObject* AProviderClass);
    // The factory of AProviderClass or of its nearest registered ancestor, so that a
    // provider derived from a dialect's provider gets that dialect's dialogs; null when
    // none is registered.
    TqvPropertiesDialogFactory FindFactory(const QMetaObject* AProviderClass) const;
    // The dialog that edits ForObj under AProvider, found by the class of the provider
    // that answers for AProvider's dialogs (EditPropsProvider: the automatic provider
    // answers its detected one); null without a provider or a dialog.
    std::unique_ptr<IqvPropertiesDialog> CreateDialog(const TqvBaseSyntaxProvider* AProvider,
                                                      TqvQueryBuilderControlOwner* ForObj) const;

private:
    QHash<const QMetaObject*, TqvPropertiesDialogFactory> fFactories;
};

// The process-wide registry; an assertion failure before the widgets' start-up.
TqvPropertiesDialogs* GlobalPropertiesDialogs();
// Created and freed by the widgets' start-up and shutdown only.
void CreateGlobalPropertiesDialogs();
void FreeGlobalPropertiesDialogs();

// How a dialect's dialogs folder names its factories to the widgets' start-up: one of its
// sources defines, for the dialect TAG (the folder's name, as in quorvane_dialect),
//   QV_DIALECT_DIALOGS(mssql, {&TqvMSSQLSyntaxProvider::staticMetaObject, &CreateMSSQLDialog})
// and the build lists every dialect that has such a folder (qvLinkedDialectDialogs).
using TqvDialectDialogs = std::span<const TqvProviderDialogs>;
using TqvDialectDialogsFunction = TqvDialectDialogs (*)();

#define QV_DIALECT_DIALOGS_FUNCTION(TAG) qvDialectDialogs_##TAG
#define QV_DECLARE_DIALECT_DIALOGS(TAG) TqvDialectDialogs QV_DIALECT_DIALOGS_FUNCTION(TAG)()
#define QV_DIALECT_DIALOGS(TAG, ...)                                                               \
    QV_DIALECT_TABLE(TqvProviderDialogs, QV_DIALECT_DIALOGS_FUNCTION(TAG), __VA_ARGS__)

std::span<const TqvDialectDialogsFunction> qvLinkedDialectDialogs();
