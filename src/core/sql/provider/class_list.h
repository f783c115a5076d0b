#pragma once

#include "platform/runtime/exceptions.h"

#include <QList>
#include <QMetaObject>
#include <QString>

#include <memory>

// An ordered list of component classes (their meta-objects), the shape shared by the
// process-wide registries of syntax-provider and metadata-provider classes. The classes
// are static objects and are never freed. A class registered twice is listed twice.
class TqvComponentClassList {
public:
    TqvComponentClassList() = default;
    TqvComponentClassList(const TqvComponentClassList&) = delete;
    TqvComponentClassList& operator=(const TqvComponentClassList&) = delete;

    int Count() const { return int(fClasses.size()); }
    // The class at AIndex, in registration order; EqvListError outside 0..Count-1.
    const QMetaObject* GetItems(int AIndex) const;
    // The first class whose name equals AClassName with ASCII letters upper-cased on
    // both sides, or null.
    const QMetaObject* FindClassByClassName(const QString& AClassName) const;

protected:
    // Appends AClass, which must descend from ABase (a programming error otherwise).
    void Append(const QMetaObject* AClass, const QMetaObject& ABase);
    // Removes the last entry of AClass; nothing when it is not listed.
    void RemoveLast(const QMetaObject* AClass);

private:
    QList<const QMetaObject*> fClasses;
};

// The one process-wide instance of a registry class, created and freed only by the
// core start-up and shutdown.
template <class TList>
class TqvGlobalClassList {
public:
    // The instance; an assertion failure with AMissingMessage when there is none.
    static TList* Get(const char* AMissingMessage) {
        QV_ASSERT_MSG(fInstance != nullptr, AMissingMessage);
        return fInstance.get();
    }
    static void Create() {
        QV_ASSERT(fInstance == nullptr);
        fInstance = std::make_unique<TList>();
    }
    static void Free() { fInstance.reset(); }

private:
    static inline std::unique_ptr<TList> fInstance;
};
