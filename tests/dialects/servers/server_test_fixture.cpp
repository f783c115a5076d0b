/*
 * Collects log lines for the tests to search, and turns loaded relations into text that can be
 * compared with the expected shop schema. Lines are added and searched under one mutex, so a
 * search sees a consistent list even if other threads log meanwhile. The expected lists are
 * compared whole, so their order matters as much as their content.
 */
#include "server_test_fixture.h"

#include "core/metadata/metadata_names_list.h"
#include "core/metadata/metadata_relation.h"
#include "core/sql/ast/qualified_name.h"

// Returns copies of the matching lines, so the result stays valid after the lock is released. The
// match is a case-sensitive substring test.
QStringList TKeptLog::Matching(const QString& AText) const {
    const std::lock_guard<std::mutex> guard(fLock);
    QStringList lines;
    for (const QString& line : fLines)
        if (line.contains(AText))
            lines << line;
    return lines;
}

void TKeptLog::Add(const QString& ALine) {
    const std::lock_guard<std::mutex> guard(fLock);
    fLines << ALine;
}

const QStringList ServerCatalogTest::kShopObjects = {"customers", "order_lines", "order_totals",
                                                     "orders",    "products",    "shipments"};

// Must stay in the order that RelationTexts sorts into: "order_lines" comes before "orders"
// because '_' sorts before 's'.
const QStringList ServerCatalogTest::kShopRelations = {
    "customers(customer_id)->orders(customer_id)",
    "order_lines(order_id,line_no)->shipments(order_id,line_no)",
    "order_lines(order_id,line_no)->shipments(return_order_id,return_line_no)",
    "orders(order_id)->order_lines(order_id)",
    "products(product_id)->order_lines(product_id)",
};

// Key and child fields are joined in their stored order, so a composite key whose columns are
// paired wrongly gives a different text.
QStringList ServerCatalogTest::RelationTexts() const {
    auto fields = [](const TqvMetadataQualifiedNamesList* AList) {
        QStringList names;
        for (int i = 0; i < AList->Count(); ++i)
            names << AList->GetItems(i)->QualifiedNameWithoutQuotes();
        return names.join(QLatin1Char(','));
    };
    QStringList texts;
    for (const TqvMetadataRelation* relation : fContainer->GetRelations())
        texts << relation->KeyMetadataObject()->NameStrNotQuoted() + '(' +
                     fields(relation->KeyFields()) + ")->" + relation->ChildNameStrNotQuoted() +
                     '(' + fields(relation->ChildFields()) + ')';
    // Sorting removes the dependence on the order in which a server reports its foreign keys.
    texts.sort();
    return texts;
}
