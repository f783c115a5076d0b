#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

class TastFieldsLayout;
class TastNodeBase;
class TqvBaseSQLContext;

// The class record of a syntax-tree node or dialect extender class: its name, its
// parent class and a factory. It stands in for a class reference: registries (the
// syntax provider's extenders) key on it, lookups walk Parent to find the nearest
// registered ancestor, and NewInstance is the "virtual constructor" that clones use.
// One record exists per class, so records are compared by address.
struct TastClassInfo {
    using TFactory = TastNodeBase* (*)(TqvBaseSQLContext* ASQLContext);

    // Constant: records are made before any code runs, so reading one never waits on
    // a guard of first use.
    constexpr TastClassInfo(const char* AClassName, const TastClassInfo* AParent, TFactory AFactory)
        : ClassName(AClassName)
        , Parent(AParent)
        , Factory(AFactory) {}
    TastClassInfo(const TastClassInfo&) = delete;
    TastClassInfo& operator=(const TastClassInfo&) = delete;

    const char* ClassName;
    const TastClassInfo* Parent; // null at the root (TastNodeBase)
    // Constructs an instance and runs its initialisation (declared fields,
    // extender binding, registration with the context). The caller owns the result.
    TFactory Factory;
    // The last answer an extender registry gave for the class with ancestors searched,
    // marked with the registry's state (TqvExtenderRegistry); 0 when none.
    mutable std::atomic<std::uint64_t> ExtenderLookup = 0;

    QString Name() const { return QString::fromLatin1(ClassName); }
    // True for this class itself and for every class it descends from.
    bool InheritsFrom(const TastClassInfo* AClass) const {
        for (const TastClassInfo* ancestor = this; ancestor != nullptr; ancestor = ancestor->Parent)
            if (ancestor == AClass)
                return true;
        return false;
    }
    std::unique_ptr<TastNodeBase> NewInstance(TqvBaseSQLContext* ASQLContext) const;
};

// Creates nodes and extenders in two steps: the C++ constructor, then the
// initialisation that needs the finished object of the actual class (its fields
// layout, from DeclareASTFields of that class; UpdateExtender; RegisterAstNode). A
// failure in either step frees the partly built object and propagates.
class TastNodeFactory {
public:
    // AArgs go to T's constructor after the context. Always inline: it is the body of
    // each class's Create, and the parsers make their tokens' nodes through it.
    template <class T, class... TArgs>
    Q_ALWAYS_INLINE static std::unique_ptr<T> New(TqvBaseSQLContext* ASQLContext, TArgs&&... AArgs);
    template <class T>
    static TastNodeBase* Make(TqvBaseSQLContext* ASQLContext) {
        return New<T>(ASQLContext).release();
    }

private:
    // The fields layout of the nodes of each C++ class, once learnt. One per C++ class: a
    // class without a class record of its own shares its parent's record, never its
    // layout. Constant-initialised, so reading it costs no guard.
    template <class T>
    static inline constinit std::atomic<const TastFieldsLayout*> fLayoutOf = nullptr;

    // The fields layout of the nodes of the C++ class T, learnt from ANode when it is the
    // first one made.
    template <class T>
    static const TastFieldsLayout* FieldsLayoutOf(T& ANode);
#ifndef NDEBUG
    // New for the first node of a class, made under a census of its child fields
    // (TastFieldsCensus).
    template <class T, class... TArgs>
    static std::unique_ptr<T> NewCounted(TqvBaseSQLContext* ASQLContext, TArgs&&... AArgs);
#endif
};

// True when T declares a class record of its own (QV_AST_CLASS): then the record's
// ancestry is exactly T's place among the node classes, and a node is a T exactly
// when its record inherits from T's. A class without a record of its own shares its
// parent's, which cannot tell it from its siblings.
template <class T>
inline constexpr bool kqvAstOwnClassRecord = std::is_same_v<typename T::TqvAstOwnClass, T>;

// Declares the class record and the typed creation and cloning of a node or extender
// class; put it first in the class body. Constructors of node classes are protected:
// create through T::Create (or the record's factory), never with new or on the stack.
// Create is defined with the record, once: the parsers make nodes of a hundred classes
// each, and a call to it is all they compile for one (a class local to one source may
// never be created by name, hence maybe unused). Clone is a template, always used
// with its default argument, so that a source that includes a node header but clones
// no such node instantiates nothing for it: the node headers are in most of the
// library's sources.
#define QV_AST_CLASS(TClass)                                                                       \
public:                                                                                            \
    using TqvAstOwnClass = TClass;                                                                 \
    static const TastClassInfo kqvAstClassRecord;                                                  \
    static const TastClassInfo* StaticClassInfo() {                                                \
        return &kqvAstClassRecord;                                                                 \
    }                                                                                              \
    const TastClassInfo* ClassInfo() const override;                                               \
    [[maybe_unused]] static std::unique_ptr<TClass> Create(TqvBaseSQLContext* ASQLContext);        \
    template <class TSelf = TClass>                                                                \
    std::unique_ptr<TSelf> Clone(TqvBaseSQLContext* ASQLContext) const {                           \
        static_assert(std::is_same_v<TSelf, TClass>, "a class clones nodes of its own class");     \
        return qvAstDowncast<TSelf>(TastNodeBase::Clone(ASQLContext));                             \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    friend class TastNodeFactory;                                                                  \
                                                                                                   \
public:

// Defines the class record of TClass with parent TParent, in the class's .cpp file.
// TParent must be the nearest base class of TClass with a record of its own: class
// tests (qvAstCast) read the ancestry from the records.
#define QV_AST_CLASS_IMPL(TClass, TParent)                                                         \
    static_assert(std::is_base_of_v<TParent, TClass> && !std::is_same_v<TParent, TClass> &&        \
                      kqvAstOwnClassRecord<TClass> && kqvAstOwnClassRecord<TParent>,               \
                  "QV_AST_CLASS_IMPL needs a class and a base class, both with QV_AST_CLASS");     \
    constinit const TastClassInfo TClass::kqvAstClassRecord{#TClass, &TParent::kqvAstClassRecord,  \
                                                            &TastNodeFactory::Make<TClass>};       \
    const TastClassInfo* TClass::ClassInfo() const {                                               \
        return StaticClassInfo();                                                                  \
    }                                                                                              \
    std::unique_ptr<TClass> TClass::Create(TqvBaseSQLContext* ASQLContext) {                       \
        return TastNodeFactory::New<TClass>(ASQLContext);                                          \
    }
