/*
 * Derives readable class names from run-time types and supplies the defaults for copying state
 * between objects, where Assign passes the work to the source's AssignTo, and the base AssignTo
 * raises an error naming both classes.
 */
#include "platform/runtime/object.h"

#include "platform/runtime/exceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

QString qvClassName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer must release it with free,
    // not delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : type.name());
    // Keep the class's own name: drop namespaces, but never inside template arguments.
    const qsizetype templateStart = name.indexOf(QLatin1Char('<'));
    // Without a '<', templateStart is -1, which makes the search begin at the end. For
    // "a::Box<b::C>" it begins at the '<' and finds the first "::", giving "Box<b::C>".
    const qsizetype scope = name.lastIndexOf(QLatin1String("::"), templateStart);
    return scope < 0 ? name : name.mid(scope + 2);
}

QString TqvObject::ClassName() const { return qvClassName(typeid(*this)); }

void TqvPersistent::Assign(const TqvPersistent* Source) {
    if (Source != nullptr) {
        Source->AssignTo(this);
        return;
    }
    throw EqvConvertError(QStringLiteral("Cannot assign a nil to a %1").arg(ClassName()));
}

void TqvPersistent::AssignTo(TqvPersistent* Dest) const {
    throw EqvConvertError(QStringLiteral("Cannot assign a %1 to a %2")
                              .arg(ClassName(), Dest ? Dest->ClassName() : QStringLiteral("nil")));
}
