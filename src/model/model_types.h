#pragma once

#include <QList>

class TSQLFromSource;
class TSQLObjectColumn;
class TSQLWithClauseItem;
class TqvDatasource;
class TqvSubSelectStatementProxy;

// Lists the model hands around; none of them owns its entries.
using TqvCteItemsList = QList<TSQLWithClauseItem*>;
using TqvFromSourcesList = QList<TSQLFromSource*>;
using TqvDatasourcesList = QList<TqvDatasource*>;
using TqvColumnsList = QList<TSQLObjectColumn*>;
using TqvSubQueryProxiesList = QList<TqvSubSelectStatementProxy*>;
