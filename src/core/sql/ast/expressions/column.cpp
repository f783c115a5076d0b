#include "core/sql/ast/expressions/column.h"

#include "core/metadata/metadata_field.h"
#include "core/sql/ast/statements/aliases.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

QV_AST_CLASS_IMPL(TSQLObjectColumn, TSQLQualifiedName)
QV_AST_CLASS_IMPL(TSQLExpressionColumn, TSQLExpressionItem)

namespace {

// The alias token of ASource, or null.
TastTokenIdentifier* AliasToken(const TSQLFromSource* ASource) {
    return ASource->Alias ? ASource->Alias->Alias.get() : nullptr;
}

} // namespace

// ---- TSQLObjectColumn ----

TSQLObjectColumn::~TSQLObjectColumn() {
    fDatasource = nullptr;
    fMetadataField.reset();
}

void TSQLObjectColumn::SetMetadataField(const TqvMetadataField* AValue) {
    if (AValue == fMetadataField.get())
        return;
    if (!AValue) {
        fMetadataField.reset();
        return;
    }
    if (!fMetadataField)
        fMetadataField = TqvMetadataField::Create(nullptr, SQLContext());
    fMetadataField->Assign(AValue);
}

bool TSQLObjectColumn::ReplaceReferencesToDatasource(TSQLFromSource* AFromSource,
                                                     TSQLFromSource* AToSource,
                                                     const QHash<QString, QString>* AFieldRenames) {
    if (fDatasource != AFromSource)
        return false;
    fDatasource = AToSource;
    if (Count() != 1 || !AFieldRenames)
        return true;
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    QV_ASSERT(provider != nullptr);
    const auto found = AFieldRenames->constFind(provider->TokenToString(GetItems(0)));
    if (found != AFieldRenames->constEnd())
        SetItems(0, TastTokenIdentifier::Create(SQLContext(), found.value(),
                                                provider->IsIdentifiersCaseSensitive()));
    return true;
}

void TSQLObjectColumn::RestoreColumnPrefix() {
    if (!fDatasource)
        return;
    TqvBaseSQLContext* context = SQLContext();
    if (TastTokenIdentifier* alias = AliasToken(fDatasource)) {
        AddPrefix(alias->Clone(context));
    } else if (auto* object = qvAstCast<TSQLFromObject>(fDatasource); object && object->FromObj) {
        QV_ASSERT(DBLink() == nullptr);
        const TSQLDatabaseObject* name = object->FromObj.get();
        for (int i = 0; i < name->Count(); ++i)
            AddPrefix(name->GetItems(i)->Clone(context));
        if (name->DBLink())
            SetDBLink(name->DBLink()->Clone(context));
    }
    fDatasource = nullptr;
}

void TSQLObjectColumn::GetAllTokensToCompare(std::vector<TastToken*>& AList) const {
    if (fDatasource) {
        if (TastTokenIdentifier* alias = AliasToken(fDatasource))
            AList.push_back(alias);
        else if (auto* object = qvAstCast<TSQLFromObject>(fDatasource); object && object->FromObj)
            object->FromObj->GetAllTokensToCompare(AList);
    }
    TSQLQualifiedName::GetAllTokensToCompare(AList);
}

void TSQLObjectColumn::ConditionalAssign(const TastNodeBase* ASource,
                                         const TastCloneFilter& AFilter,
                                         const TastCloneMapping& AMapping) {
    TSQLQualifiedName::ConditionalAssign(ASource, AFilter, AMapping);
    if (const auto* source = qvAstCast<TSQLObjectColumn>(ASource)) {
        fDatasource = source->fDatasource;
        fOuterJoin = source->fOuterJoin;
        SetMetadataField(source->fMetadataField.get());
    }
}

void TSQLObjectColumn::BuildSQLDirect(TSQLBuilder* ABuilder,
                                      const TSQLBuilderSelectFormat* AFormat) {
    if (fDatasource)
        BuildBound(ABuilder, AFormat);
    else
        TSQLQualifiedName::BuildSQLDirect(ABuilder, AFormat);
    if (fOuterJoin)
        ABuilder->WriteSymbol(QStringLiteral("(+)"));
}

void TSQLObjectColumn::BuildBound(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    if (fDatasource->BuildColumnPrefix(ABuilder, AFormat))
        ABuilder->WriteSymbol(QStringLiteral("."));
    BuildQualifiedNameNames(ABuilder, AFormat);
    fDatasource->BuildColumnSuffix(ABuilder, AFormat);
}

void TSQLObjectColumn::BuildQualifiedNameNames(TSQLBuilder* ABuilder,
                                               const TSQLBuilderSelectFormat* AFormat) {
    const bool altName = fDatasource && Count() > 0 && fMetadataField && ABuilder->UseAltNames() &&
                         !fMetadataField->AltName().isEmpty() && fMetadataField->AltNameId();
    if (altName)
        fMetadataField->AltNameId()->BuildSQL(ABuilder, AFormat);
    else
        TSQLQualifiedName::BuildQualifiedNameNames(ABuilder, AFormat);
}

// ---- TSQLExpressionColumn ----

std::unique_ptr<TSQLExpressionColumn>
TSQLExpressionColumn::Create(TqvBaseSQLContext* ASQLContext,
                             std::unique_ptr<TSQLObjectColumn> AColumn) {
    std::unique_ptr<TSQLExpressionColumn> node = Create(ASQLContext);
    node->SetColumn(std::move(AColumn));
    return node;
}

void TSQLExpressionColumn::DeclareASTFields(TastFieldsList& AList) {
    TSQLExpressionItem::DeclareASTFields(AList);
    AList.Add(&fColumn, StaticClassInfo());
}

void TSQLExpressionColumn::BuildSQLDirect(TSQLBuilder* ABuilder,
                                          const TSQLBuilderSelectFormat* AFormat) {
    BuildSQLChild(fColumn.get(), ABuilder, AFormat, false);
}
