#pragma once

#include <QByteArray>
#include <QString>

// Named resources compiled into the program, looked up by name and type as
// ("ENGLISH.LNG", "LANGUAGE") or ("BASESYNTAXPROVIDER_KEYWORDS", "KEYWORDS").
// They live in the Qt resource system under ":/<TYPE>/<NAME>".
QString qvResourcePath(const QString& name, const QString& type);
bool qvResourceExists(const QString& name, const QString& type);
// The resource's bytes; raises EqvResourceNotFound when there is no such resource.
QByteArray qvLoadResource(const QString& name, const QString& type);
