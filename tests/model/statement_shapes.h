#pragma once

// Statements of a chosen size in the shapes that stress the query model: long lists
// (select items, FROM lists, OR and AND chains, GROUP BY and ORDER BY lists, UNION chains,
// parameters, CASE branches, chains of arithmetic and string operators, which nest once
// per operator) and deep nesting (IN, EXISTS and scalar sub-queries, nested
// derived tables, joins of derived tables). The tests load them at the nesting limit; the
// benchmarks measure how the costs grow with the size.

#include <QString>
#include <QStringList>

#include <vector>

// A list shape is Head, then Item (with %1 the index) ASize times joined by Separator,
// then Tail. A nested shape is Head ASize times, the innermost SELECT, then Tail ASize
// times (Item and Separator empty).
struct TqvStatementShape {
    const char* Name;
    QString Head;
    QString Item;
    QString Separator;
    QString Tail;

    bool IsNested() const { return Item.isEmpty(); }

    QString Text(int ASize) const {
        if (IsNested())
            return Head.repeated(ASize) + QStringLiteral("SELECT a FROM t") + Tail.repeated(ASize);
        QStringList items;
        items.reserve(ASize);
        for (int i = 0; i < ASize; ++i)
            items << Item.arg(i);
        return Head + items.join(Separator) + Tail;
    }
};

// A chain of joins, each joined to the one before it: SELECT t0.a FROM t0 JOIN t1 ON
// t0.a = t1.a JOIN t2 ON t1.a = t2.a ...
inline QString qvLinkedJoinChain(int AJoins) {
    QString text = QStringLiteral("SELECT t0.a FROM t0");
    for (int i = 1; i <= AJoins; ++i)
        text += QStringLiteral(" JOIN t%1 ON t%2.a = t%1.a").arg(i).arg(i - 1);
    return text;
}

// The list shapes: their size is the number of elements.
inline const std::vector<TqvStatementShape>& qvListShapes() {
    static const std::vector<TqvStatementShape> shapes = {
        {"SelectItems", "SELECT ", "c%1", ", ", " FROM t"},
        {"FromList", "SELECT * FROM ", "t%1", ", ", ""},
        {"OrChain", "SELECT a FROM t WHERE ", "a = %1", " OR ", ""},
        {"AndChain", "SELECT a FROM t WHERE ", "a <> %1", " AND ", ""},
        {"GroupBy", "SELECT c0 FROM t GROUP BY ", "c%1", ", ", ""},
        {"OrderBy", "SELECT c0 FROM t ORDER BY ", "c%1", ", ", ""},
        {"UnionChain", "", "SELECT a FROM t%1", " UNION ", ""},
        {"Parameters", "SELECT a FROM t WHERE a IN (", ":p%1", ", ", ")"},
        {"CaseBranches", "SELECT CASE ", "WHEN a = %1 THEN %1", " ", " END FROM t"},
        {"AddChain", "SELECT ", "c%1", " + ", " AS s FROM t"},
        {"ConcatChain", "SELECT a FROM t WHERE b = ", "'x%1'", " || ", ""},
    };
    return shapes;
}

// The nested shapes: their size is the number of nested sub-queries.
inline const std::vector<TqvStatementShape>& qvNestedShapes() {
    static const std::vector<TqvStatementShape> shapes = {
        {"NestedIn", "SELECT a FROM t WHERE a IN (", "", "", ")"},
        {"NestedExists", "SELECT a FROM t WHERE EXISTS (", "", "", ")"},
        {"NestedScalar", "SELECT (", "", "", ") AS s FROM t"},
        {"NestedDerived", "SELECT * FROM (", "", "", ") d"},
        {"JoinedDerived", "SELECT t.a FROM t JOIN (", "", "", ") d ON d.a = t.a"},
    };
    return shapes;
}
