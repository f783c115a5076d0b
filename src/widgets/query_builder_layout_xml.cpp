// The layout XML of the query-builder component: the query's SQL with the place and
// size of every datasource box, per sub-query and union part. The model objects write
// and read their own elements; this is the document around them.

#include "widgets/query_builder.h"

#include "core/foundation/xml_helpers.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/builder/fast_builder.h"
#include "model/sub_queries_list.h"
#include "model/sub_query.h"

#include <memory>

namespace {

const QString kLayoutRootElement = QStringLiteral("QuorvaneLayout");
const QString kLayoutSQLElement = QStringLiteral("SQL");
const QString kLayoutSubQueriesElement = QStringLiteral("SubQueries");

} // namespace

QString TqvQueryBuilder::LayoutSQL() {
    const std::unique_ptr<TSQLBuilderFast> builder = TqvSubQuery::CreateLayoutBuilder(SQLContext());
    try {
        IqvXMLDOMDocument document;
        IqvXMLDOMElement root = AddChildElement(document, document, kLayoutRootElement);
        TSQLSelectStatement* statement = ResultQueryAST();
        const QString sql = statement ? statement->SimpleSQL(builder.get()) : QString();
        AddChildValueElement(document, root, kLayoutSQLElement, sql);
        IqvXMLDOMElement subQueries = AddChildElement(document, root, kLayoutSubQueriesElement);
        for (TqvSubQuery* subQuery : GetSubQueriesList())
            subQuery->SaveLayoutXML(document, subQueries, builder.get());
        return XMLDocumentText(document);
    } catch (...) {
        // A layout that cannot be written is no layout.
        return QString();
    }
}

void TqvQueryBuilder::SetLayoutSQL(const QString& AValue) {
    const std::unique_ptr<TSQLBuilderFast> builder = TqvSubQuery::CreateLayoutBuilder(SQLContext());
    try {
        const std::unique_ptr<IqvXMLDOMDocument> document = ParseXMLDocument(AValue);
        const IqvXMLDOMElement root = document->document_element();
        if (!root)
            return;
        const IqvXMLDOMElement sql = FindChildElement(kLayoutSQLElement, root);
        if (!sql)
            return;
        SetSyncSql(QString::fromUtf8(sql.text().get()));
        const IqvXMLDOMElement subQueries = FindChildElement(kLayoutSubQueriesElement, root);
        if (!subQueries)
            return;
        for (TqvSubQuery* subQuery : GetSubQueriesList())
            subQuery->LoadLayoutXML(subQueries, builder.get());
    } catch (...) {
        // Whatever fails ends the reading; what was applied stays.
    }
}
