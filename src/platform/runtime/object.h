#pragma once

#include <QString>

#include <typeinfo>

// The root of the pack's plain (non-QObject) class families. It gives every
// object a virtual destructor and its run-time class name, which log lines and
// messages show ("TqvSQLContext(0x...).").
class TqvObject {
public:
    TqvObject() = default;
    TqvObject(const TqvObject&) = default;
    TqvObject& operator=(const TqvObject&) = default;
    virtual ~TqvObject() = default;

    QString ClassName() const;
};

// The unqualified class name of a C++ type, without namespaces or template arguments'
// decoration beyond what the demangler prints.
QString qvClassName(const std::type_info& type);

// Base of objects that can copy their state from another one of a compatible class.
class TqvPersistent : public TqvObject {
public:
    // Copies the state of Source into this object. The default asks Source to assign
    // itself to this object and raises EqvConvertError when neither side knows how.
    virtual void Assign(const TqvPersistent* Source);

    // The object that owns this one, for name paths; null by default.
    virtual TqvPersistent* GetOwner() const { return nullptr; }

protected:
    // Copies this object's state into Dest; the default raises EqvConvertError.
    virtual void AssignTo(TqvPersistent* Dest) const;
};
