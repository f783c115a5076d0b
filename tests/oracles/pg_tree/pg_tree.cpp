#include "pg_tree.h"

#include <pg_query.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringList>
#include <QVariant>

#include <utility>

namespace {

// How much of each side of a difference a report shows.
constexpr qsizetype kMaxDifferenceText = 300;

// Where a node stands in the text: not part of what the text means.
bool IsPlace(const QString& AKey) {
    return AKey == QLatin1String("location") || AKey == QLatin1String("stmt_location") ||
           AKey == QLatin1String("stmt_len");
}

QJsonValue WithoutPlaces(const QJsonValue& AValue) {
    if (AValue.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : AValue.toArray())
            array.append(WithoutPlaces(item));
        return array;
    }
    if (!AValue.isObject())
        return AValue;
    QJsonObject object;
    const QJsonObject source = AValue.toObject();
    for (auto it = source.begin(); it != source.end(); ++it)
        if (!IsPlace(it.key()))
            object.insert(it.key(), WithoutPlaces(it.value()));
    return object;
}

QJsonValue NameString(const char* AName) {
    return QJsonObject{
        {QStringLiteral("String"), QJsonObject{{QStringLiteral("sval"), QLatin1String(AName)}}}};
}

// FuncCall: the server's substring(x FROM a FOR b) as the call substring(x, a, b).
void UndoSubstringSyntax(QJsonObject& ACall) {
    const QJsonArray systemName{NameString("pg_catalog"), NameString("substring")};
    if (ACall.value(QStringLiteral("funcname")).toArray() != systemName ||
        ACall.value(QStringLiteral("funcformat")).toString() != QLatin1String("COERCE_SQL_SYNTAX"))
        return;
    ACall.insert(QStringLiteral("funcname"), QJsonArray{NameString("substring")});
    ACall.insert(QStringLiteral("funcformat"), QStringLiteral("COERCE_EXPLICIT_CALL"));
}

// SortBy: ASC as the default order.
void UndoAsc(QJsonObject& ASortBy) {
    if (ASortBy.value(QStringLiteral("sortby_dir")).toString() == QLatin1String("SORTBY_ASC"))
        ASortBy.insert(QStringLiteral("sortby_dir"), QStringLiteral("SORTBY_DEFAULT"));
}

// ColumnRef: the column's own name, without the names of its table and schema.
void UndoQualifier(QJsonObject& AColumnRef) {
    const QJsonArray fields = AColumnRef.value(QStringLiteral("fields")).toArray();
    if (fields.size() > 1)
        AColumnRef.insert(QStringLiteral("fields"), QJsonArray{fields.last()});
}

// The position N of "ORDER BY N"; 0 when the node is no integer constant.
int SortPosition(const QJsonValue& ANode) {
    return ANode.toObject()
        .value(QStringLiteral("A_Const"))
        .toObject()
        .value(QStringLiteral("ival"))
        .toObject()
        .value(QStringLiteral("ival"))
        .toInt();
}

// Whether the select item is t.* or *: the server reads it as the table's columns, one
// output column each, and drops its alias.
bool IsStarTarget(const QJsonValue& ATarget) {
    const QJsonArray fields = ATarget.toObject()
                                  .value(QStringLiteral("ResTarget"))
                                  .toObject()
                                  .value(QStringLiteral("val"))
                                  .toObject()
                                  .value(QStringLiteral("ColumnRef"))
                                  .toObject()
                                  .value(QStringLiteral("fields"))
                                  .toArray();
    return !fields.isEmpty() && fields.last().toObject().contains(QStringLiteral("A_Star"));
}

// The select item that "ORDER BY node" names: by position, or by its alias; -1 for none.
// Past a star the positions count the columns it stands for, which the tree does not tell.
qsizetype SortedTarget(const QJsonValue& ANode, const QJsonArray& ATargets) {
    const int position = SortPosition(ANode);
    if (position >= 1 && position <= ATargets.size()) {
        for (qsizetype i = 0; i < position; ++i)
            if (IsStarTarget(ATargets[i]))
                return -1;
        return position - 1;
    }
    const QJsonArray fields = ANode.toObject()
                                  .value(QStringLiteral("ColumnRef"))
                                  .toObject()
                                  .value(QStringLiteral("fields"))
                                  .toArray();
    if (fields.size() != 1)
        return -1;
    const QJsonValue name = fields[0]
                                .toObject()
                                .value(QStringLiteral("String"))
                                .toObject()
                                .value(QStringLiteral("sval"));
    for (qsizetype i = 0; i < ATargets.size(); ++i)
        if (!IsStarTarget(ATargets[i]) && ATargets[i]
                                                  .toObject()
                                                  .value(QStringLiteral("ResTarget"))
                                                  .toObject()
                                                  .value(QStringLiteral("name")) == name)
            return i;
    return -1;
}

// A list in a fixed order, whatever order its items were written in.
void SortList(QJsonObject& AObject, const QString& AKey) {
    const QJsonArray items = AObject.value(AKey).toArray();
    if (items.size() < 2)
        return;
    QMap<QByteArray, QJsonValue> sorted;
    QList<QJsonValue> same;
    for (const QJsonValue& item : items) {
        const QByteArray key = QJsonDocument(item.toObject()).toJson(QJsonDocument::Compact);
        if (sorted.contains(key))
            same.append(item);
        sorted.insert(key, item);
    }
    QJsonArray result;
    for (const QJsonValue& item : std::as_const(sorted))
        result.append(item);
    for (const QJsonValue& item : std::as_const(same))
        result.append(item);
    AObject.insert(AKey, result);
}

// SelectStmt: GROUP BY items in a fixed order.
void UndoGroupByOrder(QJsonObject& ASelect) {
    SortList(ASelect, QStringLiteral("groupClause"));
}

bool IsAnd(const QJsonObject& ABool) {
    return ABool.value(QStringLiteral("boolop")).toString() == QLatin1String("AND_EXPR");
}

// BoolExpr: the conditions of an AND, with those of the ANDs inside it, in a fixed order.
void UndoAndOrder(QJsonObject& ABool) {
    if (!IsAnd(ABool))
        return;
    QJsonArray conditions;
    for (const QJsonValue& condition : ABool.value(QStringLiteral("args")).toArray()) {
        const QJsonObject inner = condition.toObject().value(QStringLiteral("BoolExpr")).toObject();
        if (IsAnd(inner))
            for (const QJsonValue& part : inner.value(QStringLiteral("args")).toArray())
                conditions.append(part);
        else
            conditions.append(condition);
    }
    ABool.insert(QStringLiteral("args"), conditions);
    SortList(ABool, QStringLiteral("args"));
}

// SelectStmt: ORDER BY N or ORDER BY alias as ORDER BY that select item's expression.
void UndoPositions(QJsonObject& ASelect) {
    const QJsonArray targets = ASelect.value(QStringLiteral("targetList")).toArray();
    QJsonArray sorts = ASelect.value(QStringLiteral("sortClause")).toArray();
    if (targets.isEmpty() || sorts.isEmpty())
        return;
    for (qsizetype i = 0; i < sorts.size(); ++i) {
        QJsonObject outer = sorts[i].toObject();
        QJsonObject sortBy = outer.value(QStringLiteral("SortBy")).toObject();
        const qsizetype target = SortedTarget(sortBy.value(QStringLiteral("node")), targets);
        if (target < 0)
            continue;
        const QJsonValue expression = targets[target]
                                          .toObject()
                                          .value(QStringLiteral("ResTarget"))
                                          .toObject()
                                          .value(QStringLiteral("val"));
        sortBy.insert(QStringLiteral("node"), expression);
        outer.insert(QStringLiteral("SortBy"), sortBy);
        sorts[i] = outer;
    }
    ASelect.insert(QStringLiteral("sortClause"), sorts);
}

// When a node's rewrite is undone: before its children's (it puts nodes there that are
// then normalised in turn), or after them (it orders them as they are once normalised).
enum class TUndoWhen { BeforeChildren, AfterChildren };

// The node's rewrites undone that come at AWhen.
void UndoNodeRewrites(QJsonObject& ANode, TqvPgRewrites ARewrites, TUndoWhen AWhen) {
    struct TNodeRewrite {
        TqvPgRewrite Rewrite;
        const char* Node;
        void (*Undo)(QJsonObject&);
        TUndoWhen When = TUndoWhen::BeforeChildren;
    };
    static const TNodeRewrite kNodeRewrites[] = {
        {TqvPgRewrite::OrderByPositions, "SelectStmt", &UndoPositions},
        {TqvPgRewrite::GroupByOrder, "SelectStmt", &UndoGroupByOrder, TUndoWhen::AfterChildren},
        {TqvPgRewrite::AndOrder, "BoolExpr", &UndoAndOrder, TUndoWhen::AfterChildren},
        {TqvPgRewrite::SubstringFromFor, "FuncCall", &UndoSubstringSyntax},
        {TqvPgRewrite::DroppedAsc, "SortBy", &UndoAsc},
        {TqvPgRewrite::QualifiedColumns, "ColumnRef", &UndoQualifier},
    };
    for (const TNodeRewrite& rewrite : kNodeRewrites) {
        const QString key = QLatin1String(rewrite.Node);
        if (rewrite.When != AWhen || !ARewrites.Has(rewrite.Rewrite) || !ANode.contains(key))
            continue;
        QJsonObject inner = ANode.value(key).toObject();
        rewrite.Undo(inner);
        ANode.insert(key, inner);
    }
}

// Where two trees first differ: the path to the node, and what each holds there.
QString FirstDifference(const QJsonValue& AWritten, const QJsonValue& AOriginal,
                        const QString& APath) {
    if (AWritten.isObject() && AOriginal.isObject()) {
        const QJsonObject written = AWritten.toObject();
        const QJsonObject original = AOriginal.toObject();
        QStringList keys = written.keys() + original.keys();
        keys.removeDuplicates();
        for (const QString& key : std::as_const(keys))
            if (written.value(key) != original.value(key))
                return FirstDifference(written.value(key), original.value(key),
                                       APath + QLatin1Char('.') + key);
    } else if (AWritten.isArray() && AOriginal.isArray() &&
               AWritten.toArray().size() == AOriginal.toArray().size()) {
        const QJsonArray written = AWritten.toArray();
        const QJsonArray original = AOriginal.toArray();
        for (qsizetype i = 0; i < written.size(); ++i)
            if (written[i] != original[i])
                return FirstDifference(written[i], original[i],
                                       APath + QStringLiteral("[%1]").arg(i));
    }
    auto text = [](const QJsonValue& AValue) {
        if (AValue.isObject() || AValue.isArray())
            return QString::fromUtf8((AValue.isObject() ? QJsonDocument(AValue.toObject())
                                                        : QJsonDocument(AValue.toArray()))
                                         .toJson(QJsonDocument::Compact));
        return AValue.toVariant().toString();
    };
    return APath + QStringLiteral(": written ") + text(AWritten).left(kMaxDifferenceText) +
           QStringLiteral(", read ") + text(AOriginal).left(kMaxDifferenceText);
}

} // namespace

const char* qvPgRewriteName(TqvPgRewrite ARewrite) {
    switch (ARewrite) {
    case TqvPgRewrite::SubstringFromFor:
        return "substring(x, a, b) written with FROM and FOR";
    case TqvPgRewrite::DroppedAsc:
        return "ASC dropped";
    case TqvPgRewrite::QualifiedColumns:
        return "columns qualified by the model";
    case TqvPgRewrite::OrderByPositions:
        return "ORDER BY position or alias and select item exchanged by the model";
    case TqvPgRewrite::GroupByOrder:
        return "GROUP BY items reordered by the model";
    case TqvPgRewrite::AndOrder:
        return "AND conditions reordered by the model";
    }
    return "?";
}

TqvPgParse qvPgParse(const QString& AText) {
    TqvPgParse parse;
    // The server never receives a NUL character (its protocol ends the text there), and
    // the library would read the text cut at it.
    if (AText.contains(QChar(0))) {
        parse.Error = QStringLiteral("a NUL character, which PostgreSQL takes in no text");
        return parse;
    }
    const QByteArray text = AText.toUtf8();
    PgQueryParseResult result = pg_query_parse(text.constData());
    if (result.error != nullptr) {
        parse.Error = QString::fromUtf8(result.error->message);
    } else {
        QJsonParseError error{};
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray(result.parse_tree), &error);
        if (error.error == QJsonParseError::NoError)
            parse.Tree = WithoutPlaces(document.object());
        else // deeper than Qt reads JSON
            parse.Error = QStringLiteral("parse tree not readable: ") + error.errorString();
    }
    pg_query_free_parse_result(result);
    return parse;
}

QJsonValue qvPgNormalised(const QJsonValue& ATree, TqvPgRewrites ARewrites) {
    if (ATree.isArray()) {
        QJsonArray array;
        for (const QJsonValue& item : ATree.toArray())
            array.append(qvPgNormalised(item, ARewrites));
        return array;
    }
    if (!ATree.isObject())
        return ATree;
    QJsonObject object = ATree.toObject();
    UndoNodeRewrites(object, ARewrites, TUndoWhen::BeforeChildren);
    for (auto it = object.begin(); it != object.end(); ++it)
        it.value() = qvPgNormalised(it.value(), ARewrites);
    UndoNodeRewrites(object, ARewrites, TUndoWhen::AfterChildren);
    return object;
}

TqvPgComparison qvPgCompare(const QJsonValue& AOriginal, const QString& AWritten,
                            TqvPgRewrites ARewrites) {
    TqvPgComparison comparison;
    const TqvPgParse parse = qvPgParse(AWritten);
    if (!parse.Tree) {
        comparison.Verdict = TqvPgVerdict::NotParsed;
        comparison.Detail = parse.Error;
        return comparison;
    }
    if (*parse.Tree == AOriginal)
        return comparison;
    const QJsonValue written = qvPgNormalised(*parse.Tree, ARewrites);
    const QJsonValue original = qvPgNormalised(AOriginal, ARewrites);
    if (written != original) {
        comparison.Verdict = TqvPgVerdict::Different;
        comparison.Detail = FirstDifference(written, original, QString());
        return comparison;
    }
    comparison.Verdict = TqvPgVerdict::EqualAfterRewrite;
    for (TqvPgRewrite rewrite : kqvPgRewrites)
        if (ARewrites.Has(rewrite) &&
            qvPgNormalised(*parse.Tree, {rewrite}) == qvPgNormalised(AOriginal, {rewrite}))
            comparison.Rewrite = rewrite;
    return comparison;
}
