#pragma once

#include "core/foundation/updatable_persistent.h"

// Small helpers shared by the builder's settings classes.

// Stores Value in Field and reports the change; an equal value changes nothing.
template <typename T>
void qvSetAndNotify(TqvUpdatablePersistent& Object, T& Field, const T& Value) {
    if (Field == Value)
        return;
    Field = Value;
    Object.NotifyUpdated();
}

// Runs Body inside one BeginUpdate/EndUpdate bracket of Object, so that several
// changes reach the update parent as one; the bracket is closed also when Body raises.
template <typename Body>
void qvInUpdateBracket(TqvUpdatablePersistent& Object, Body&& body) {
    Object.BeginUpdate();
    try {
        body();
    } catch (...) {
        Object.EndUpdate();
        throw;
    }
    Object.EndUpdate();
}

// Assign of a settings class: from an object of class T, Copy (given that object)
// runs inside one update bracket of Self; any other source goes to Base's Assign.
template <typename T, typename Base, typename Copy>
void qvAssignSettings(T& Self, const TqvPersistent* Source, Copy&& copy) {
    const auto* source = dynamic_cast<const T*>(Source);
    if (source == nullptr) {
        Self.Base::Assign(Source);
        return;
    }
    qvInUpdateBracket(Self, [&] { copy(*source); });
}
