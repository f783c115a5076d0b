#pragma once

#include <algorithm>
#include <exception>
#include <utility>

// Runs steps that must all run even when one of them raises (destruction, closing of
// brackets), and passes the first error on afterwards.
class TqvFirstError {
public:
    template <class TStep>
    void Run(TStep&& AStep) {
        try {
            AStep();
        } catch (...) {
            if (!fError)
                fError = std::current_exception();
        }
    }
    bool HasError() const { return fError != nullptr; }
    void Rethrow() {
        if (fError)
            std::rethrow_exception(std::exchange(fError, nullptr));
    }

private:
    std::exception_ptr fError;
};

// Takes every AObject out of AList; a list with a way of its own overloads it.
template <class TList, class T>
void qvRemoveEvery(TList& AList, const T* AObject) {
    AList.erase(std::remove(AList.begin(), AList.end(), AObject), AList.end());
}

// Frees every model object of AList (a list of pointers), the last first. Each one
// normally takes itself out of the list as it goes; it is taken out all the same when
// its destruction raises, and the first error goes on after the list is empty.
template <class TList>
void qvFreeEachLastFirst(TList& AList) {
    TqvFirstError errors;
    while (!AList.empty()) {
        auto* object = AList.back();
        const auto countBefore = AList.size();
        errors.Run([object] { object->Free(); });
        // Searched only when the object did not take itself out: a scan of the whole
        // list per object would make freeing a long list cost its square.
        if (AList.size() >= countBefore)
            qvRemoveEvery(AList, object);
    }
    errors.Rethrow();
}

// Closes a bracket from the destructor of a scope opened when AUncaughtAtOpen
// exceptions were in flight. When the scope is left by an exception, an error of the
// closing is dropped and the first one goes on; otherwise it propagates.
template <class TClose>
void qvCloseBracketOnScopeExit(int AUncaughtAtOpen, TClose&& AClose) {
    if (std::uncaught_exceptions() > AUncaughtAtOpen) {
        try {
            AClose();
        } catch (...) {
        }
        return;
    }
    AClose();
}
