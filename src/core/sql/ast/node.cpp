#include "core/sql/ast/node.h"

#include "core/sql/builder/fast_builder.h"
#include "core/sql/builder/piped_builder.h"
#include "core/sql/builder/sql_builder.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "platform/runtime/exceptions.h"

QV_AST_CLASS_IMPL(TastExtender, TastNodeBase)
QV_AST_CLASS_IMPL(TastNode, TastExtender)

// ---- TastExtender ----

bool TastExtender::EditNodeProps(TastNode* ANode, TqvObject* AParam) {
    return ANode->DoEditProps(ANode, AParam);
}

void TastExtender::BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                   const TSQLBuilderSelectFormat* AFormat) {
    ANode->BuildSQLDirect(ABuilder, AFormat);
}

void TastExtender::BeginBuildSQLSubQuery(TSQLBuilder* ABuilder,
                                         const TSQLBuilderSelectFormat* AOuterFormat,
                                         const TSQLBuilderSelectFormat* ASubQueryFormat) {
    const bool dynamic = IsDynamicIndentsBuilder(ABuilder);
    const int position = ABuilder->SavePosition();
    if (dynamic)
        ABuilder->AddIndent(0, position);
    else
        ABuilder->AddIndent(AOuterFormat->IndentGlobal(), -1);
    ABuilder->WriteSymbol(QStringLiteral("("));
    ABuilder->AddIndent(dynamic ? 1 : ASubQueryFormat->IndentGlobal(), -1);
    if (ASubQueryFormat->SubqueryTextFromNewLine())
        ABuilder->NewLine();
}

void TastExtender::EndBuildSQLSubQuery(TSQLBuilder* ABuilder,
                                       const TSQLBuilderSelectFormat* ASubQueryFormat) {
    ABuilder->EndIndent();
    if (ASubQueryFormat->SubqueryTextFromNewLine())
        ABuilder->NewLine();
    ABuilder->WriteSymbol(QStringLiteral(")"));
    ABuilder->EndIndent();
}

// ---- TastNode ----

inline const TastClassInfo* TastNode::ExtenderClassFor(const TastClassInfo* AClass) const {
    const TqvBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    return provider && provider->MayFindExtenders() ? provider->FindExtenderClassFromParent(AClass)
                                                    : nullptr;
}

inline std::unique_ptr<TastExtender>
TastNode::NewExtender(const TastClassInfo* AExtenderClass) const {
    // A class record's factory makes an instance of that very class, so the record tells
    // whether it is an extender, without a virtual call of the instance made.
    if (!AExtenderClass->InheritsFrom(TastExtender::StaticClassInfo())) [[unlikely]]
        qvAstRaiseWrongClass(TastExtender::StaticClassInfo(), AExtenderClass);
    return std::unique_ptr<TastExtender>(
        static_cast<TastExtender*>(AExtenderClass->NewInstance(SQLContext()).release()));
}

inline void TastNode::RegisterQuicklyOrSlowly(TqvBaseSQLContext* AContext) {
    const int index = AContext->RegisterAstNodeQuickly(this);
    if (index < 0) [[unlikely]] {
        RegisterSlowly();
        return;
    }
    fNodeRegistrationIndex = index;
}

void TastNode::RegisterSlowly() {
    fNodeRegistrationIndex = SQLContext()->RegisterAstNode(this);
}

// Every node made runs this: the common path (no extender, registered directly in an
// emptied slot) needs no stack frame; the others continue in a call of their own. Most
// classes get no extender even where a dialect has some: once the provider has answered
// so for the class, the node takes the common path without asking again. The class is
// the layout's, which every node of it shares, so asking costs no virtual call.
void TastNode::InitializeNode(const TastFieldsLayout* ALayout) {
    TastExtender::InitializeNode(ALayout);
#ifndef NDEBUG
    QV_ASSERT_MSG(ALayout->Class() == ClassInfo(), "a node is set up with its own class's layout");
#endif
    TqvBaseSQLContext* context = SQLContext();
    const TqvBaseSyntaxProvider* provider = context->SyntaxProvider();
    if (provider && provider->MayFindExtenders() &&
        !provider->KnownWithoutExtender(ALayout->Class())) [[unlikely]] {
        InitializeWithExtender(provider, ALayout->Class());
        return;
    }
    RegisterQuicklyOrSlowly(context);
}

void TastNode::InitializeWithExtender(const TqvBaseSyntaxProvider* AProvider,
                                      const TastClassInfo* AClass) {
    // A new node has no extender yet, so one is made without a look at the one it had;
    // most classes get none.
    if (const TastClassInfo* extenderClass = AProvider->FindExtenderClassFromParent(AClass))
        fExtender.reset(NewExtender(extenderClass));
    RegisterQuicklyOrSlowly(SQLContext());
}

TastNode::~TastNode() {
    if (fNodeRegistrationIndex >= 0)
        SQLContext()->UnregisterAstNode(this, fNodeRegistrationIndex);
}

void TastNode::DeclareASTFields(TastFieldsList& AList) {
    TastExtender::DeclareASTFields(AList);
    AList.Add(&fExtender, StaticClassInfo());
}

std::unique_ptr<TastExtender> TastNode::SetExtender(std::unique_ptr<TastExtender> AValue) {
    std::unique_ptr<TastExtender> previous = fExtender.release();
    fExtender.reset(std::move(AValue));
    return previous;
}

void TastNode::UpdateExtender(const TastClassInfo* AClass) {
    const TastClassInfo* extenderClass = ExtenderClassFor(AClass);
    // Most classes have no extender and get none: nothing to change.
    if (extenderClass || fExtender)
        BindExtender(extenderClass);
}

void TastNode::BindExtender(const TastClassInfo* AExtenderClass) {
    if (!AExtenderClass) {
        fExtender.reset();
        return;
    }
    if (fExtender && fExtender->ClassInfo() == AExtenderClass)
        return;
    std::unique_ptr<TastExtender> extender = NewExtender(AExtenderClass);
    if (fExtender)
        extender->Assign(fExtender.get());
    fExtender.reset(std::move(extender));
}

void TastNode::SyntaxProviderChanged() {
    UpdateExtender();
}

bool TastNode::DoEditProps(TastNode* /*ANode*/, TqvObject* /*AParam*/) {
    return false;
}

void TastNode::EditProps(TqvObject* AParam) {
    std::unique_ptr<TastNode> copy = Clone(SQLContext());
    const bool accepted =
        fExtender ? fExtender->EditNodeProps(copy.get(), AParam) : DoEditProps(copy.get(), AParam);
    if (accepted)
        Assign(copy.get());
}

// ---- writing SQL ----

namespace {

// A node's BuildSQL without the builder's per-node calls.
void BuildWithoutHooks(TastNode* ANode, TSQLBuilder* ABuilder,
                       const TSQLBuilderSelectFormat* AFormat) {
    if (TastExtender* extender = ANode->Extender()) [[unlikely]]
        extender->BuildSQLForNode(ANode, ABuilder, AFormat);
    else
        ANode->BuildSQLDirect(ABuilder, AFormat);
}

} // namespace

// Without per-node calls, the common case, it ends in a tail call of the node's writer.
void TastNode::BuildSQL(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    if (ABuilder->CallsNodeHooks()) [[unlikely]]
        BuildSQLBetweenHooks(ABuilder, AFormat);
    else
        BuildWithoutHooks(this, ABuilder, AFormat);
}

void TastNode::BuildSQLBetweenHooks(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat) {
    ABuilder->DoBeginBuildSQLForNode(this);
    try {
        BuildWithoutHooks(this, ABuilder, AFormat);
    } catch (...) {
        ABuilder->DoEndBuildSQLForNode(this);
        throw;
    }
    ABuilder->DoEndBuildSQLForNode(this);
}

void TastNode::BuildSQLDirect(TSQLBuilder* /*ABuilder*/,
                              const TSQLBuilderSelectFormat* /*AFormat*/) {}

QString TastNode::SimpleSQL(TSQLBuilder* ABuilder) {
    return qvBuildText(ABuilder,
                       [this](TSQLBuilder* AUsed, const TSQLBuilderSelectFormat* AFormat) {
                           BuildSQL(AUsed, AFormat);
                       });
}

namespace {

// Every setting of ASource, including those that Assign leaves alone.
void CopyAllSettings(TSQLBuilder& ATarget, const TSQLBuilder* ASource) {
    ATarget.Assign(ASource);
    ATarget.SetBuiltinFormat(ASource->BuiltinFormat());
    ATarget.SetOuterKeywordInLinks(ASource->OuterKeywordInLinks());
    ATarget.SetInnerKeywordInLinks(ASource->InnerKeywordInLinks());
    ATarget.SetAsKeywordInExpressionAlias(ASource->AsKeywordInExpressionAlias());
    ATarget.SetAsKeywordInObjectAlias(ASource->AsKeywordInObjectAlias());
    ATarget.SetMetadataContainer(ASource->MetadataContainer());
}

QString BuildOn(TSQLBuilder* ABuilder, const TastBuildProc& AWrite) {
    ABuilder->BeginBuild();
    try {
        AWrite(ABuilder, ABuilder->MainQueryFormat());
    } catch (...) {
        ABuilder->EndBuild();
        throw;
    }
    ABuilder->EndBuild();
    return ABuilder->Result();
}

} // namespace

QString qvBuildText(TSQLBuilder* ABuilder, const TastBuildProc& AWrite) {
    QV_ASSERT(ABuilder != nullptr);
    if (!ABuilder->IsBuilding())
        return BuildOn(ABuilder, AWrite);
    TSQLBuilderFast builder;
    CopyAllSettings(builder, ABuilder);
    return BuildOn(&builder, AWrite);
}

void TastNode::SpaceAfterChild(TSQLBuilder* ABuilder) {
    ABuilder->Space(kqvBreakInPart);
}

void TastNode::BuildSQLSubQuery(TastNode* ASubQuery, TSQLBuilder* ABuilder,
                                const TSQLBuilderSelectFormat* /*AFormat*/,
                                const TSQLBuilderSelectFormat* ASubQueryFormat) {
    const bool dynamic = IsDynamicIndentsBuilder(ABuilder);
    const int position = ABuilder->SavePosition();
    if (dynamic)
        ABuilder->AddIndent(0, position);
    ABuilder->WriteSymbol(QStringLiteral("("));
    ABuilder->AddIndent(dynamic ? 1 : ASubQueryFormat->IndentGlobal(), -1);
    if (ASubQueryFormat->SubqueryTextFromNewLine())
        ABuilder->NewLine();
    BuildSQLChild(ASubQuery, ABuilder, ASubQueryFormat, false);
    ABuilder->EndIndent();
    if (ASubQueryFormat->SubqueryTextFromNewLine())
        ABuilder->NewLine();
    ABuilder->WriteSymbol(QStringLiteral(")"));
    if (dynamic)
        ABuilder->EndIndent();
}
