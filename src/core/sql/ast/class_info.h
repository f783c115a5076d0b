#pragma once

#include <QString>

#include <atomic>
#include <memory>

class TastFieldsLayout;
class TastNodeBase;
class TqvBaseSQLContext;

// The class record of a syntax-tree node or dialect extender class: its name, its
// parent class and a factory. It stands in for a class reference: registries (the
// syntax provider's extenders) key on it, lookups walk Parent to find the nearest
// registered ancestor, and NewInstance is the "virtual constructor" that clones use.
// One record exists per class, so records are compared by address.
struct TastClassInfo {
    const char* ClassName;
    const TastClassInfo* Parent; // null at the root (TastNodeBase)
    // Constructs an instance and runs its virtual initialisation (declared fields,
    // extender binding, registration with the context). The caller owns the result.
    TastNodeBase* (*Factory)(TqvBaseSQLContext* ASQLContext);
    // The declared fields of the class's nodes, learnt from the first one made (see
    // TastNodeBase); null until then. Set once, never freed.
    mutable std::atomic<const TastFieldsLayout*> FieldsLayout = nullptr;

    QString Name() const { return QString::fromLatin1(ClassName); }
    // True for this class itself and for every class it descends from.
    bool InheritsFrom(const TastClassInfo* AClass) const;
    std::unique_ptr<TastNodeBase> NewInstance(TqvBaseSQLContext* ASQLContext) const;
};

// Creates nodes and extenders in two steps: the C++ constructor, then the virtual
// initialisation that a constructor cannot dispatch to the descendant
// (DeclareASTFields of the actual class, UpdateExtender, RegisterAstNode). A failure
// in either step frees the partly built object and propagates.
class TastNodeFactory {
public:
    template <class T>
    static std::unique_ptr<T> New(TqvBaseSQLContext* ASQLContext);
    template <class T>
    static TastNodeBase* Make(TqvBaseSQLContext* ASQLContext) {
        return New<T>(ASQLContext).release();
    }
};

// Declares the class record and the typed creation and cloning of a node or extender
// class; put it first in the class body. Constructors of node classes are protected:
// create through T::Create (or the record's factory), never with new or on the stack.
#define QV_AST_CLASS(TClass)                                                                       \
public:                                                                                            \
    static const TastClassInfo* StaticClassInfo();                                                 \
    const TastClassInfo* ClassInfo() const override;                                               \
    static std::unique_ptr<TClass> Create(TqvBaseSQLContext* ASQLContext) {                        \
        return TastNodeFactory::New<TClass>(ASQLContext);                                          \
    }                                                                                              \
    std::unique_ptr<TClass> Clone(TqvBaseSQLContext* ASQLContext) const {                          \
        return qvAstDowncast<TClass>(TastNodeBase::Clone(ASQLContext));                            \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    friend class TastNodeFactory;                                                                  \
                                                                                                   \
public:

// Defines the class record of TClass with parent TParent, in the class's .cpp file.
#define QV_AST_CLASS_IMPL(TClass, TParent)                                                         \
    const TastClassInfo* TClass::StaticClassInfo() {                                               \
        static const TastClassInfo info{#TClass, TParent::StaticClassInfo(),                       \
                                        &TastNodeFactory::Make<TClass>};                           \
        return &info;                                                                              \
    }                                                                                              \
    const TastClassInfo* TClass::ClassInfo() const {                                               \
        return StaticClassInfo();                                                                  \
    }
