#pragma once

#include <QPixmap>
#include <QString>

// The pictures of the union operators, shown by the union navigation bar: loaded once by
// the widgets' start-up from the resources QVQB_UNION, QVQB_UNIONALL, QVQB_EXCEPT,
// QVQB_EXCEPTALL, QVQB_INTERSECT and QVQB_INTERSECTALL, and freed by its shutdown.

// The picture of an operator, matched on the upper-cased text exactly: "UNION",
// "UNION ALL", "EXCEPT", "EXCEPT ALL", "INTERSECT", "INTERSECT ALL", and "MINUS" with the
// picture of EXCEPT; null for any other text and before the start-up. The picture is
// shared: callers copy it.
const QPixmap* GetUnionOperatorIcon(const QString& AUnionOperator);

// Loads and frees the six pictures (the widgets' start-up and shutdown).
void qvLoadUnionOperatorIcons();
void qvFreeUnionOperatorIcons();
