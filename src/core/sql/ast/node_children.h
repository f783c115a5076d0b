#pragma once

#include <memory>
#include <type_traits>

// The child fields of a node class, each named once. In the class body, after
// QV_AST_CLASS:
//
//   class TSQLExpressionBetween : public TSQLExpressionLogicalOperation {
//       QV_AST_CLASS(TSQLExpressionBetween)
//       QV_AST_CHILDREN(TSQLExpressionLogicalOperation,
//                       (TSQLExpressionItem, Min),
//                       (TSQLExpressionItem, Max))
//
// names the direct base class and then, in order, each child's class and name. For a
// child Min of class T it declares the owned field fMin and, public,
//   T* Min() const                               the child, or null;
//   void SetMin(std::unique_ptr<T> AValue)       frees the child held and takes AValue;
//   std::unique_ptr<T> ExtractMin()              hands the child over and leaves null;
// and it declares the fields to the generic copy, traversal and freeing
// (DeclareASTFields: the base's fields, then these in the order given), so that no
// child can be left out of them. The fields take the macro's place in the node's layout,
// so a small data member that fills the padding at the end of the base goes before it.
// Debug builds also check that a class declares every
// child field it has (TastFieldsCensus), for classes that write DeclareASTFields by hand.
//
// The accessors are templates only so that a child's class need be complete where they
// are used rather than where the node class is defined: node headers name most child
// classes by a declaration alone. They are always used with the default argument.
#define QV_AST_CHILDREN(TInherited, ...)                                                           \
public:                                                                                            \
    QV_AST_EACH_CHILD(QV_AST_CHILD_ACCESSORS, __VA_ARGS__)                                         \
                                                                                                   \
protected:                                                                                         \
    void DeclareASTFields(TastFieldsList& AList) override {                                        \
        TInherited::DeclareASTFields(AList);                                                       \
        QV_AST_EACH_CHILD(QV_AST_CHILD_DECLARATION, __VA_ARGS__)                                   \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    QV_AST_EACH_CHILD(QV_AST_CHILD_FIELD, __VA_ARGS__)                                             \
                                                                                                   \
public:

// ---- the parts of QV_AST_CHILDREN, for one child each ----

#define QV_AST_CHILD_ACCESSORS(TChildClass, AName)                                                 \
    template <class TChild = TChildClass>                                                          \
    TChild* AName() const {                                                                        \
        static_assert(std::is_same_v<TChild, TChildClass>, "a child has its declared class");      \
        return static_cast<TChild*>(f##AName.Node());                                              \
    }                                                                                              \
    template <class TChild = TChildClass>                                                          \
    void Set##AName(std::unique_ptr<std::type_identity_t<TChild>> AValue) {                        \
        static_assert(std::is_same_v<TChild, TChildClass>, "a child has its declared class");      \
        f##AName.ResetNode(std::move(AValue));                                                     \
    }                                                                                              \
    template <class TChild = TChildClass>                                                          \
    std::unique_ptr<TChild> Extract##AName() {                                                     \
        static_assert(std::is_same_v<TChild, TChildClass>, "a child has its declared class");      \
        return std::unique_ptr<TChild>(static_cast<TChild*>(f##AName.ReleaseNode().release()));    \
    }

#define QV_AST_CHILD_DECLARATION(TChildClass, AName) AList.Add(&f##AName, StaticClassInfo());

#define QV_AST_CHILD_FIELD(TChildClass, AName) TastField<TChildClass> f##AName;

// QV_AST_EACH_CHILD(M, (T1, N1), (T2, N2), ...) expands to M(T1, N1) M(T2, N2) ...; a
// class has at most twelve children.
#define QV_AST_EACH_CHILD(AMacro, ...)                                                             \
    QV_AST_CHILDREN_JOIN(QV_AST_EACH_CHILD_, QV_AST_CHILDREN_COUNT(__VA_ARGS__))                   \
    (AMacro, __VA_ARGS__)
#define QV_AST_CHILDREN_JOIN(A, B) QV_AST_CHILDREN_JOIN_(A, B)
#define QV_AST_CHILDREN_JOIN_(A, B) A##B
#define QV_AST_CHILDREN_COUNT(...)                                                                 \
    QV_AST_CHILDREN_COUNT_(__VA_ARGS__, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define QV_AST_CHILDREN_COUNT_(A1, A2, A3, A4, A5, A6, A7, A8, A9, A10, A11, A12, N, ...) N
#define QV_AST_EACH_CHILD_1(M, A) M A
#define QV_AST_EACH_CHILD_2(M, A, ...) M A QV_AST_EACH_CHILD_1(M, __VA_ARGS__)
#define QV_AST_EACH_CHILD_3(M, A, ...) M A QV_AST_EACH_CHILD_2(M, __VA_ARGS__)
#define QV_AST_EACH_CHILD_4(M, A, ...) M A QV_AST_EACH_CHILD_3(M, __VA_ARGS__)
#define QV_AST_EACH_CHILD_5(M, A, ...) M A QV_AST_EACH_CHILD_4(M, __VA_ARGS__)
#define QV_AST_EACH_CHILD_6(M, A, ...) M A QV_AST_EACH_CHILD_5(M, __VA_ARGS__)
#define QV_AST_EACH_CHILD_7(M, A, ...) M A QV_AST_EACH_CHILD_6(M, __VA_ARGS__)
#define QV_AST_EACH_CHILD_8(M, A, ...) M A QV_AST_EACH_CHILD_7(M, __VA_ARGS__)
#define QV_AST_EACH_CHILD_9(M, A, ...) M A QV_AST_EACH_CHILD_8(M, __VA_ARGS__)
#define QV_AST_EACH_CHILD_10(M, A, ...) M A QV_AST_EACH_CHILD_9(M, __VA_ARGS__)
#define QV_AST_EACH_CHILD_11(M, A, ...) M A QV_AST_EACH_CHILD_10(M, __VA_ARGS__)
#define QV_AST_EACH_CHILD_12(M, A, ...) M A QV_AST_EACH_CHILD_11(M, __VA_ARGS__)
