#pragma once

#include <QString>

// A short caption for a menu or tab from an SQL text: "SELECT " becomes "SEL ",
// " FROM " becomes " FRM " (ignoring case), and a text longer than 25 characters is
// cut there and ends in " ...".
QString qvAbbreviateSQL(const QString& ASQL);
