#pragma once

#include "core/sql/ast/node_base.h"

#include <QString>

#include <functional>

class TSQLBuilder;
class TSQLBuilderSelectFormat;
class TqvBaseSyntaxProvider;
class TastNode;

// Base of the per-dialect extension objects. A syntax provider registers extender
// classes for node classes; a node of such a class holds one, which keeps the
// dialect's extra clauses in its own declared fields and writes the node's SQL the
// dialect's way. Extenders are not registered with the SQL context.
class TastExtender : public TastNodeBase {
    QV_AST_CLASS(TastExtender)

    // Default: the node's own DoEditProps.
    virtual bool EditNodeProps(TastNode* ANode, TqvObject* AParam);
    // Default: the node's own BuildSQLDirect.
    virtual void BuildSQLForNode(TastNode* ANode, TSQLBuilder* ABuilder,
                                 const TSQLBuilderSelectFormat* AFormat);
    // True when BuildSQLForNode writes nothing but the node's BuildSQLDirect as it stands
    // (the clauses the extender keeps are empty): a chain of such nodes is written in a
    // loop as it is without extenders. False unless an extender class says so.
    virtual bool WritesTheNodeAlone() const { return false; }

    // Opens and closes a bracketed sub-query; unlike the node's BuildSQLSubQuery this
    // always pushes the outer format's indent.
    void BeginBuildSQLSubQuery(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AOuterFormat,
                               const TSQLBuilderSelectFormat* ASubQueryFormat);
    void EndBuildSQLSubQuery(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* ASubQueryFormat);

protected:
    explicit TastExtender(TqvBaseSQLContext* ASQLContext)
        : TastNodeBase(ASQLContext) {}
};

// Base of every real node. While it lives it is registered with its SQL context, it
// follows the context's syntax provider (binding the extender class the provider
// registers for its class or nearest ancestor), and it writes SQL through a builder.
class TastNode : public TastExtender {
    QV_AST_CLASS(TastNode)

    ~TastNode() override;

    // The bound extender, owned; null when the provider registers none for the class.
    TastExtender* Extender() const { return fExtender.get(); }
    // Stores AValue and hands the previous extender back to the caller.
    std::unique_ptr<TastExtender> SetExtender(std::unique_ptr<TastExtender> AValue);
    // The bound extender as the dialect's class T: null when none is bound; an
    // extender of another class raises EqvException (qvQBWrongNodeClass).
    template <class T>
    T* ExtenderAs() const;
    int NodeRegistrationIndex() const { return fNodeRegistrationIndex; }

    // Hook for a dialect's properties editor of a node; False in every class here.
    virtual bool DoEditProps(TastNode* ANode, TqvObject* AParam);
    // Binds the extender class that the context's provider registers for this class.
    void UpdateExtender() { UpdateExtender(ClassInfo()); }
    // Called by the SQL context on every live node when its provider changes.
    virtual void SyntaxProviderChanged();

    // Writes the node between the builder's per-node callbacks, through the extender
    // when one is bound.
    virtual void BuildSQL(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);
    // The node's own SQL; nothing in the base.
    virtual void BuildSQLDirect(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    // The node's SQL as one build of ABuilder with its main query format (qvBuildText).
    QString SimpleSQL(TSQLBuilder* ABuilder);
    // AChild's SQL when there is a child, and a space of kqvBreakInPart after it when
    // ASpaceAfter is set. Inline: nearly every node is written through it.
    void BuildSQLChild(TastNode* AChild, TSQLBuilder* ABuilder,
                       const TSQLBuilderSelectFormat* AFormat, bool ASpaceAfter) {
        if (AChild)
            AChild->BuildSQL(ABuilder, AFormat);
        if (ASpaceAfter)
            SpaceAfterChild(ABuilder);
    }
    void BuildSQLSubQuery(TastNode* ASubQuery, TSQLBuilder* ABuilder,
                          const TSQLBuilderSelectFormat* AFormat,
                          const TSQLBuilderSelectFormat* ASubQueryFormat);

    // Lets the extender (or DoEditProps) edit a clone; a True answer copies it back.
    void EditProps(TqvObject* AParam);

protected:
    explicit TastNode(TqvBaseSQLContext* ASQLContext)
        : TastExtender(ASQLContext) {}

    void DeclareASTFields(TastFieldsList& AList) override;
    // Fields, then the extender, then registration with the context (see
    // TastNodeBase::InitializeNode).
    void InitializeNode(const TastFieldsLayout* ALayout);

private:
    static void SpaceAfterChild(TSQLBuilder* ABuilder);
    // BuildSQL between the builder's per-node calls.
    void BuildSQLBetweenHooks(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat);

    // InitializeNode when AProvider may give the class an extender; AClass is the node's
    // class record (its layout's).
    [[gnu::noinline]] void InitializeWithExtender(const TqvBaseSyntaxProvider* AProvider,
                                                  const TastClassInfo* AClass);
    // The end of a node's set-up: registration in an emptied slot, else RegisterSlowly.
    inline void RegisterQuicklyOrSlowly(TqvBaseSQLContext* AContext);
    // Registration when no emptied slot is at hand or the thread does not change the
    // registry directly.
    [[gnu::noinline]] void RegisterSlowly();
    // UpdateExtender for a node whose class record is AClass.
    void UpdateExtender(const TastClassInfo* AClass);
    // Replaces the extender by one of AExtenderClass (none for null), keeping the common
    // fields; an extender of that very class stays.
    void BindExtender(const TastClassInfo* AExtenderClass);
    // A new extender of AExtenderClass (not null) for this node's context; inline in
    // node.cpp, where nodes are made.
    inline std::unique_ptr<TastExtender> NewExtender(const TastClassInfo* AExtenderClass) const;
    // The extender class the dialect gives nodes of class AClass; null for none. Asked
    // for every node made, so inline in node.cpp.
    inline const TastClassInfo* ExtenderClassFor(const TastClassInfo* AClass) const;

    // The one child field declared by hand rather than with QV_AST_CHILDREN: its write
    // side hands the previous extender back instead of freeing it.
    TastField<TastExtender> fExtender;
    int fNodeRegistrationIndex = -1;
};

template <class T>
T* TastNode::ExtenderAs() const {
    TastExtender* extender = fExtender.get();
    if (!extender)
        return nullptr;
    if (!qvAstIsA<T>(extender))
        qvAstRaiseWrongClass(T::StaticClassInfo(), extender->ClassInfo());
    return static_cast<T*>(extender);
}

// Writes through one builder and its select format.
using TastBuildProc =
    std::function<void(TSQLBuilder* ABuilder, const TSQLBuilderSelectFormat* AFormat)>;

// The text that AWrite writes as one build of ABuilder with its main query format; the
// build is ended also when writing raises. When ABuilder is already building on this
// thread (a node needs a text while it is itself being written, as when a virtual field
// is expanded), the text is built on a temporary one-line builder with ABuilder's
// settings, so that the running build keeps its output.
QString qvBuildText(TSQLBuilder* ABuilder, const TastBuildProc& AWrite);
