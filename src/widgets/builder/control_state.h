#pragma once

class QObject;

// The mark of a control that is being destroyed: set when its model object hands it to
// the component's deferred destruction, read by the controls that must leave such a one
// alone (a page control does not activate its sub-query, a sheet does not place its bar
// over it). Null reads as not being destroyed.
void qvSetControlDestroying(QObject* AControl);
bool qvIsControlDestroying(const QObject* AControl);
