#pragma once

// Statements of a chosen size in the shapes that stress the query model: long lists
// (select items, FROM lists, OR and AND chains, GROUP BY and ORDER BY lists, UNION chains,
// parameters, CASE branches) and deep nesting (IN, EXISTS and scalar sub-queries, nested
// derived tables, joins of derived tables). The tests load them at the nesting limit; the
// benchmarks measure how the costs grow with the size.

#include <QString>
#include <QStringList>

#include <vector>

using TqvStatementShapeText = QString (*)(int ASize);

struct TqvStatementShape {
    const char* Name;
    TqvStatementShapeText Text;
};

namespace qv_statement_shapes {

// APattern with %1 the index, for each index below ACount, joined by ASeparator.
inline QString Joined(const QString& APattern, int ACount, const QString& ASeparator) {
    QStringList items;
    items.reserve(ACount);
    for (int i = 0; i < ACount; ++i)
        items << APattern.arg(i);
    return items.join(ASeparator);
}

// APrefix ADepth times, then the innermost text, then ASuffix ADepth times.
inline QString Nested(int ADepth, const QString& APrefix, const QString& ASuffix) {
    return APrefix.repeated(ADepth) + QStringLiteral("SELECT a FROM t") + ASuffix.repeated(ADepth);
}

inline QString SelectItems(int ACount) {
    return QStringLiteral("SELECT ") + Joined(QStringLiteral("c%1"), ACount, QStringLiteral(", ")) +
           QStringLiteral(" FROM t");
}

inline QString FromList(int ACount) {
    return QStringLiteral("SELECT * FROM ") +
           Joined(QStringLiteral("t%1"), ACount, QStringLiteral(", "));
}

inline QString OrChain(int ACount) {
    return QStringLiteral("SELECT a FROM t WHERE ") +
           Joined(QStringLiteral("a = %1"), ACount, QStringLiteral(" OR "));
}

inline QString AndChain(int ACount) {
    return QStringLiteral("SELECT a FROM t WHERE ") +
           Joined(QStringLiteral("a <> %1"), ACount, QStringLiteral(" AND "));
}

inline QString GroupBy(int ACount) {
    return QStringLiteral("SELECT c0 FROM t GROUP BY ") +
           Joined(QStringLiteral("c%1"), ACount, QStringLiteral(", "));
}

inline QString OrderBy(int ACount) {
    return QStringLiteral("SELECT c0 FROM t ORDER BY ") +
           Joined(QStringLiteral("c%1"), ACount, QStringLiteral(", "));
}

inline QString UnionChain(int ACount) {
    return Joined(QStringLiteral("SELECT a FROM t%1"), ACount, QStringLiteral(" UNION "));
}

inline QString Parameters(int ACount) {
    return QStringLiteral("SELECT a FROM t WHERE a IN (") +
           Joined(QStringLiteral(":p%1"), ACount, QStringLiteral(", ")) + QStringLiteral(")");
}

inline QString CaseBranches(int ACount) {
    return QStringLiteral("SELECT CASE ") +
           Joined(QStringLiteral("WHEN a = %1 THEN %1"), ACount, QStringLiteral(" ")) +
           QStringLiteral(" END FROM t");
}

inline QString NestedIn(int ADepth) {
    return Nested(ADepth, QStringLiteral("SELECT a FROM t WHERE a IN ("), QStringLiteral(")"));
}

inline QString NestedExists(int ADepth) {
    return Nested(ADepth, QStringLiteral("SELECT a FROM t WHERE EXISTS ("), QStringLiteral(")"));
}

inline QString NestedScalar(int ADepth) {
    return Nested(ADepth, QStringLiteral("SELECT ("), QStringLiteral(") AS s FROM t"));
}

inline QString NestedDerived(int ADepth) {
    return Nested(ADepth, QStringLiteral("SELECT * FROM ("), QStringLiteral(") d"));
}

inline QString JoinedDerived(int ADepth) {
    return Nested(ADepth, QStringLiteral("SELECT t.a FROM t JOIN ("),
                  QStringLiteral(") d ON d.a = t.a"));
}

} // namespace qv_statement_shapes

// The list shapes: their size is the number of elements.
inline const std::vector<TqvStatementShape>& qvListShapes() {
    using namespace qv_statement_shapes;
    static const std::vector<TqvStatementShape> shapes = {
        {"SelectItems", SelectItems}, {"FromList", FromList},     {"OrChain", OrChain},
        {"AndChain", AndChain},       {"GroupBy", GroupBy},       {"OrderBy", OrderBy},
        {"UnionChain", UnionChain},   {"Parameters", Parameters}, {"CaseBranches", CaseBranches},
    };
    return shapes;
}

// The nested shapes: their size is the number of nested sub-queries.
inline const std::vector<TqvStatementShape>& qvNestedShapes() {
    using namespace qv_statement_shapes;
    static const std::vector<TqvStatementShape> shapes = {
        {"NestedIn", NestedIn},           {"NestedExists", NestedExists},
        {"NestedScalar", NestedScalar},   {"NestedDerived", NestedDerived},
        {"JoinedDerived", JoinedDerived},
    };
    return shapes;
}
