#pragma once

#include "core/foundation/updatable_persistent.h"
#include "core/sql/builder/sql_builder.h"

#include <functional>

// Runs one build bracket around Write and returns the builder's result.
inline QString BuildText(TSQLBuilder& ABuilder, const std::function<void()>& Write) {
    ABuilder.BeginBuild();
    try {
        Write();
    } catch (...) {
        ABuilder.EndBuild();
        throw;
    }
    ABuilder.EndBuild();
    return ABuilder.Result();
}

// An update parent that counts how often a change reached it.
class TUpdateCounter : public TqvObject {
public:
    TUpdateCounter() { fParent.OnUpdated().AddHandler(TNotifyEvent(this, &TUpdateCounter::Count)); }

    IqvBatchUpdatable* Parent() { return &fParent; }
    int Updates() const { return fUpdates; }

private:
    void Count(TqvObject*) { ++fUpdates; }

    TqvUpdatablePersistent fParent{nullptr};
    int fUpdates = 0;
};
