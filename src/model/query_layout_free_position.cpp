#include "model/datasource.h"
#include "model/query_layout.h"

// Until the union part finds free places for boxes, a box without a layout record
// stays where its reload put it.
QPoint qvLayoutFreePosition(TqvDatasource* ADatasource) {
    return QPoint(ADatasource->Left(), ADatasource->Top());
}
