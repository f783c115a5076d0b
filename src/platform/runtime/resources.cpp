/*
 * Builds one path from a resource's type and name, and uses it both to test for the resource and
 * to read it.
 */
#include "platform/runtime/resources.h"

#include "platform/runtime/exceptions.h"

#include <QFile>

QString qvResourcePath(const QString& name, const QString& type) {
    return QStringLiteral(":/%1/%2").arg(type, name);
}

bool qvResourceExists(const QString& name, const QString& type) {
    return QFile::exists(qvResourcePath(name, type));
}

QByteArray qvLoadResource(const QString& name, const QString& type) {
    QFile file(qvResourcePath(name, type));
    // Any failure to open counts as not found, whereas an empty resource that opens yields an
    // empty array.
    if (!file.open(QIODevice::ReadOnly))
        throw EqvResourceNotFound(QStringLiteral("Resource %1 of type %2 not found").arg(name, type));
    return file.readAll();
}
