/*
 * Tests the runtime's basic types: method pointers bound to an object, exceptions that carry an
 * inner error, class names taken from the dynamic type, and the numbering of field types.
 */
#include "platform/data/field_type.h"
#include "platform/runtime/exceptions.h"
#include "platform/runtime/method.h"
#include "platform/runtime/object.h"

#include <gtest/gtest.h>

namespace {

// Derives from TqvObject so that it can serve both as the target of an event and as its sender. It
// records the number of calls and the last sender.
class Listener : public TqvObject {
public:
    void OnEvent(TqvObject* sender) {
        calls++;
        last = sender;
    }
    // Has the same signature as OnEvent, so two events on one object can differ in the method
    // alone.
    void Other(TqvObject*) {}
    int calls = 0;
    TqvObject* last = nullptr;
};

TEST(Method, CallsTheBoundObject) {
    Listener a;
    TNotifyEvent m(&a, &Listener::OnEvent);
    ASSERT_TRUE(m);
    m(&a);
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(a.last, &a);
}

TEST(Method, EqualityComparesObjectAndMethod) {
    Listener a, b;
    EXPECT_EQ(TNotifyEvent(&a, &Listener::OnEvent), TNotifyEvent(&a, &Listener::OnEvent));
    EXPECT_FALSE(TNotifyEvent(&a, &Listener::OnEvent) == TNotifyEvent(&b, &Listener::OnEvent));
    EXPECT_FALSE(TNotifyEvent(&a, &Listener::OnEvent) == TNotifyEvent(&a, &Listener::Other));
    // Two empty events are equal, and an empty one tests as false, so callers can check before
    // calling.
    EXPECT_EQ(TNotifyEvent(), TNotifyEvent());
    EXPECT_FALSE(TNotifyEvent());
}

// A free function has no object to record its calls in, so the count is global.
int gFreeCalls = 0;
void FreeHandler(TqvObject*) { gFreeCalls++; }

TEST(Method, BindsFreeFunctions) {
    auto m = TNotifyEvent::FromFunction(&FreeHandler);
    m(nullptr);
    EXPECT_EQ(gFreeCalls, 1);
    EXPECT_EQ(m, TNotifyEvent::FromFunction(&FreeHandler));
}

TEST(Exceptions, CarryMessageInnerErrorAndClassName) {
    try {
        try {
            throw EqvConvertError(QStringLiteral("inner"));
        } catch (...) {
            // std::current_exception has to be called inside the handler, while the inner error is
            // still being handled; elsewhere it would return null.
            throw EqvException(QStringLiteral("outer"), std::current_exception());
        }
    } catch (const EqvException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("outer"));
        EXPECT_STREQ(e.what(), "outer");
        EXPECT_EQ(e.ClassName(), QStringLiteral("EqvException"));
        ASSERT_TRUE(e.InnerException());
        try {
            // An exception_ptr does not reveal what it holds. Throwing it again is the way to
            // check that the inner error kept its own type.
            std::rethrow_exception(e.InnerException());
        } catch (const EqvConvertError& inner) {
            EXPECT_EQ(inner.ClassName(), QStringLiteral("EqvConvertError"));
        }
    }
}

TEST(Exceptions, AssertionNamesFileAndLine) {
    try {
        QV_ASSERT(1 + 1 == 3);
        FAIL();
    } catch (const EqvAssertionFailed& e) {
        // Only the end of the path is compared, because the directory depends on where the sources
        // are built.
        EXPECT_TRUE(e.FileName().endsWith(QStringLiteral("runtime_test.cpp")));
        EXPECT_GT(e.Line(), 0);
        EXPECT_TRUE(e.Message().contains(QStringLiteral("runtime_test.cpp, line")));
    }
}

TEST(Object, ClassNameIsTheDynamicType) {
    Listener l;
    // Asking through a base reference shows that the name comes from the object's actual type. The
    // enclosing namespace is not part of it.
    const TqvObject& base = l;
    EXPECT_EQ(base.ClassName(), QStringLiteral("Listener"));
}

TEST(FieldType, OrdinalsAndIdents) {
    // The numbers are fixed, so inserting a type in the middle of the enumeration would shift the
    // later ones and fail here.
    EXPECT_EQ(int(ftString), 1);
    EXPECT_EQ(int(ftInteger), 3);
    EXPECT_EQ(int(ftWideString), 24);
    EXPECT_EQ(int(ftFMTBcd), 37);
    EXPECT_EQ(int(ftSingle), 51);
    EXPECT_EQ(FieldTypeIdent(ftOraTimeStamp), QStringLiteral("ftOraTimeStamp"));
    // A value without a name comes back as its number, so the function has an answer for it too.
    EXPECT_EQ(FieldTypeIdent(TFieldType(99)), QStringLiteral("99"));
}

} // namespace
