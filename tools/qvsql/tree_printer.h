#pragma once

#include <QString>

class TastNodeBase;

// The syntax tree below ARoot as text, one node a line in depth-first order: its
// class name and, for a token, its text; each level is indented two spaces deeper, up
// to 64 levels, and a deeper node shows its level in square brackets instead ("[65] ").
// No line break at the end.
QString qvSqlTreeText(const TastNodeBase* ARoot);
