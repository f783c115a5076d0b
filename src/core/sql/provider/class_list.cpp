/*
 * Keeps component classes in the order they were registered and finds them by position or by name,
 * ignoring ASCII case; the linear search returns the earliest match.
 */
#include "core/sql/provider/class_list.h"

#include "platform/runtime/exceptions.h"
#include "platform/runtime/format.h"

namespace {

// Upper-cases the ASCII letters only, so that names compare the same under every locale.
QString AsciiUpperCase(const QString& AText) {
    QString result = AText;
    for (QChar& ch : result)
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    return result;
}

} // namespace

const QMetaObject* TqvComponentClassList::GetItems(int AIndex) const {
    if (AIndex < 0 || AIndex >= Count())
        throw EqvListError(qvFormat(QStringLiteral("List index out of bounds (%d)"), {AIndex}));
    return fClasses[AIndex];
}

const QMetaObject* TqvComponentClassList::FindClassByClassName(const QString& AClassName) const {
    const QString wanted = AsciiUpperCase(AClassName);
    for (const QMetaObject* cls : fClasses)
        if (AsciiUpperCase(QString::fromLatin1(cls->className())) == wanted)
            return cls;
    return nullptr;
}

void TqvComponentClassList::RemoveLast(const QMetaObject* AClass) {
    // Searching from the end undoes the newest registration: with A, B, A, removing A takes index
    // 2 and leaves A, B.
    const qsizetype index = fClasses.lastIndexOf(AClass);
    if (index >= 0)
        fClasses.removeAt(index);
}

void TqvComponentClassList::Append(const QMetaObject* AClass, const QMetaObject& ABase) {
    // The null test must come first, since inherits is called through AClass. A class also
    // inherits itself, so ABase is accepted.
    QV_ASSERT(AClass != nullptr && AClass->inherits(&ABase));
    fClasses.append(AClass);
}
