#pragma once

// PostgreSQL's own parser (libpg_query) as a judge of what the PostgreSQL dialect writes:
// the text written must parse, and into the tree of the text read, apart from rewrites
// named as intended and equivalent. The trees are libpg_query's JSON parse trees without
// the places of the tokens in the text.

#include <QJsonValue>
#include <QString>

#include <initializer_list>
#include <optional>

// The rewrites of the dialect and of the query model that keep a query's meaning while
// changing its parse tree. Each is undone in both trees before they are compared again.
enum class TqvPgRewrite {
    // substring(x, a, b) written substring(x From a For b): the server's SQL-syntax call.
    SubstringFromFor,
    // ORDER BY x ASC written ORDER BY x: ascending is the default.
    DroppedAsc,
    // A column written with the name of its table (t.a for a) by the model.
    QualifiedColumns,
    // ORDER BY n or ORDER BY alias written as that select item's expression, or the other
    // way, by the model.
    OrderByPositions,
    // GROUP BY items written in another order by the model (the order of its select list).
    GroupByOrder,
    // The conditions of an AND written in another order by the model (joins apart), or
    // without the brackets of an AND inside it.
    AndOrder,
};

inline constexpr TqvPgRewrite kqvPgRewrites[] = {
    TqvPgRewrite::SubstringFromFor, TqvPgRewrite::DroppedAsc,   TqvPgRewrite::QualifiedColumns,
    TqvPgRewrite::OrderByPositions, TqvPgRewrite::GroupByOrder, TqvPgRewrite::AndOrder};

// The rewrite's name in reports.
const char* qvPgRewriteName(TqvPgRewrite ARewrite);

// A set of rewrites.
class TqvPgRewrites {
public:
    constexpr TqvPgRewrites() = default;
    constexpr TqvPgRewrites(std::initializer_list<TqvPgRewrite> ARewrites) {
        for (TqvPgRewrite rewrite : ARewrites)
            fBits |= Bit(rewrite);
    }
    constexpr bool Has(TqvPgRewrite ARewrite) const { return (fBits & Bit(ARewrite)) != 0; }

private:
    static constexpr unsigned Bit(TqvPgRewrite ARewrite) { return 1u << unsigned(ARewrite); }
    unsigned fBits = 0;
};

// The rewrites the dialect's print makes, and those its query model makes besides.
inline constexpr TqvPgRewrites kqvPgPrintRewrites{TqvPgRewrite::SubstringFromFor,
                                                  TqvPgRewrite::DroppedAsc};
inline constexpr TqvPgRewrites kqvPgModelRewrites{
    TqvPgRewrite::SubstringFromFor, TqvPgRewrite::DroppedAsc,   TqvPgRewrite::QualifiedColumns,
    TqvPgRewrite::OrderByPositions, TqvPgRewrite::GroupByOrder, TqvPgRewrite::AndOrder};

// What the server's parser makes of a text: its tree, or its error message.
struct TqvPgParse {
    std::optional<QJsonValue> Tree;
    QString Error;
};

TqvPgParse qvPgParse(const QString& AText);

// The tree with the rewrites undone.
QJsonValue qvPgNormalised(const QJsonValue& ATree, TqvPgRewrites ARewrites);

// How a text written from another compares with it.
enum class TqvPgVerdict {
    Equal,             // the same tree
    EqualAfterRewrite, // the same tree once the named rewrites are undone
    Different,         // another tree
    NotParsed,         // the written text does not parse
};

struct TqvPgComparison {
    TqvPgVerdict Verdict = TqvPgVerdict::Equal;
    // For EqualAfterRewrite, the rewrite that alone explains the difference, when one does.
    std::optional<TqvPgRewrite> Rewrite;
    // For Different: where the trees first differ, and what each holds there; for
    // NotParsed: the server's error.
    QString Detail;
};

// Compares the tree of AWritten with AOriginal's tree (which must parse), allowing
// ARewrites.
TqvPgComparison qvPgCompare(const QJsonValue& AOriginal, const QString& AWritten,
                            TqvPgRewrites ARewrites);
