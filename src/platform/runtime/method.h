#pragma once

#include <cstring>
#include <type_traits>
#include <utility>

template <typename Signature>
class TqvMethod;

// A method pointer: an object and one of its member functions, called later with
// Args. Two methods are equal when they name the same object and the same member
// function, which is what multicast events need to remove a handler again.
// A free function (with no object) can be bound too, through FromFunction.
template <typename... Args>
class TqvMethod<void(Args...)> {
public:
    TqvMethod() = default;

    template <typename T>
    TqvMethod(T* object, void (T::*method)(Args...)) : fObject(object) {
        bind<T, decltype(method)>(method);
    }
    template <typename T>
    TqvMethod(const T* object, void (T::*method)(Args...) const)
        : fObject(const_cast<T*>(object)) {
        bind<const T, decltype(method)>(method);
    }

    static TqvMethod FromFunction(void (*function)(Args...)) {
        TqvMethod m;
        m.fThunk = &callFunction;
        static_assert(sizeof(function) <= sizeof(m.fCode));
        std::memcpy(m.fCode, &function, sizeof(function));
        return m;
    }

    // A method is assigned when it has something to call.
    explicit operator bool() const { return fThunk != nullptr; }
    bool IsAssigned() const { return fThunk != nullptr; }
    void* Object() const { return fObject; }

    void operator()(Args... args) const { fThunk(fObject, fCode, std::forward<Args>(args)...); }

    friend bool operator==(const TqvMethod& a, const TqvMethod& b) {
        return a.fObject == b.fObject && a.fThunk == b.fThunk &&
               std::memcmp(a.fCode, b.fCode, sizeof(a.fCode)) == 0;
    }

private:
    using Thunk = void (*)(void*, const unsigned char*, Args...);
    struct Probe {
        void member();
    };
    static constexpr std::size_t kCodeSize = sizeof(void (Probe::*)()) * 2;

    template <typename T, typename M>
    void bind(M method) {
        static_assert(sizeof(M) <= kCodeSize, "member function pointer too large");
        std::memcpy(fCode, &method, sizeof(M));
        fThunk = &callMember<T, M>;
    }

    template <typename T, typename M>
    static void callMember(void* object, const unsigned char* code, Args... args) {
        M method;
        std::memcpy(&method, code, sizeof(M));
        (static_cast<T*>(object)->*method)(std::forward<Args>(args)...);
    }

    static void callFunction(void*, const unsigned char* code, Args... args) {
        void (*function)(Args...);
        std::memcpy(&function, code, sizeof(function));
        function(std::forward<Args>(args)...);
    }

    void* fObject = nullptr;
    Thunk fThunk = nullptr;
    alignas(void*) unsigned char fCode[kCodeSize] = {};
};

class TqvObject;

// The handler shape of a plain notification: one argument, the sender.
using TNotifyEvent = TqvMethod<void(TqvObject* Sender)>;
