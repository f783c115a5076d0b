// Aliases of a union part's datasources (unique, and short on request) and the free
// place for a new box in the design pane.

#include "model/union_sub_query.h"

#include "core/metadata/metadata_object.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/clauses.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "model/datasource_group.h"
#include "model/datasource_query.h"
#include "model/free_place_grid.h"
#include "model/query_builder_editing.h"
#include "platform/runtime/exceptions.h"

#include <limits>
#include <optional>
#include <vector>

// ---- the name a FROM source is known by ----

std::unique_ptr<TastTokenIdentifier>
TqvUnionSubQuery::GetFromSourceNameToken(const TSQLFromSource* ANode) const {
    // The first source of a name that applies wins: an alias, the metadata object, a CTE, then the
    // written name. The result is a clone that the caller owns, so the syntax tree keeps its own
    // token. It is null when the source has no name at all, and callers must check for that.
    QV_ASSERT(ANode != nullptr);
    TqvBaseSQLContext* context = ANode->SQLContext();
    if (TastTokenIdentifier* alias = ANode->AliasToken())
        return alias->Clone(context);
    if (TqvMetadataObject* object = ANode->MetadataObject(); object && object->Name())
        return object->Name()->Clone(context);
    auto* fromObject = qvAstCast<TSQLFromObject>(ANode);
    if (!fromObject)
        return nullptr;
    if (TSQLWithClauseItem* cte = fromObject->CTEObject(); cte && cte->Name())
        return cte->Name()->Clone(context);
    if (fromObject->FromObj() && fromObject->FromObj()->Count() > 0) {
        TastToken* name = fromObject->FromObj()->GetItems(0);
        if (auto* identifier = qvAstCast<TastTokenIdentifier>(name))
            return identifier->Clone(context);
        // A name item that is not an identifier but still has text is wrapped in a new identifier,
        // so callers deal with one token type.
        if (!name->Token().isEmpty())
            return TastTokenIdentifier::Create(context, name->Token(), false);
    }
    return nullptr;
}

// ---- unique aliases ----

bool TqvUnionSubQuery::IsUniqueAlias(const TastTokenIdentifier* AAlias) {
    return IsUniqueAliasFor(AAlias, nullptr);
}

// Compares against the name each datasource is known by, not only explicit aliases, so a table
// "orders" without an alias blocks "Orders" too. ADataSource is left out of the comparison, which
// lets a box keep its current name; null leaves nothing out.
bool TqvUnionSubQuery::IsUniqueAliasFor(const TastTokenIdentifier* AAlias,
                                        const TqvDatasource* ADataSource) {
    if (!fFrom || fFrom->Count() == 0)
        return true;
    TqvDatasourcesList datasources;
    fFrom->GetDatasources(datasources);
    for (TqvDatasource* datasource : std::as_const(datasources)) {
        // Datasources without a FROM source have no name to clash with, and GetFromSourceNameToken
        // asserts on null.
        if (datasource == ADataSource || !datasource->FromSource())
            continue;
        std::unique_ptr<TastTokenIdentifier> name =
            GetFromSourceNameToken(datasource->FromSource());
        if (name && QString::compare(name->Token(), AAlias->Token(), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

std::unique_ptr<TastTokenIdentifier> TqvUnionSubQuery::CreateUniqueAlias(const QString& APrefix) {
    return CreateUniqueAliasFor(APrefix, nullptr);
}

std::unique_ptr<TastTokenIdentifier>
TqvUnionSubQuery::CreateUniqueAliasFor(const QString& APrefix, const TqvDatasource* ADataSource) {
    std::unique_ptr<TastTokenIdentifier> alias =
        TastTokenIdentifier::Create(SQLContext(), APrefix, false);
    // The bare prefix is tried first, then numbers from 1: with "ord" and "ord1" taken, the result
    // is "ord2".
    for (int i = 1; !IsUniqueAliasFor(alias.get(), ADataSource); ++i) {
        alias->SetToken(APrefix + QString::number(i));
        // Stops before ++i would overflow the int.
        if (i == std::numeric_limits<int>::max())
            break;
    }
    return alias;
}

// ---- short aliases ----

namespace {

bool IsLetterOrDigit(QChar AChar) {
    return AChar.isLetter() || AChar.isDigit();
}

// The positions where words of the name start: a letter or digit that comes first,
// follows a character that is neither, is an upper-case letter, or is a digit.
QList<int> WordStarts(const QString& AName) {
    QList<int> starts;
    for (int i = 0; i < AName.size(); ++i) {
        const QChar c = AName[i];
        if (!IsLetterOrDigit(c))
            continue;
        // Each digit starts a word of its own, so "Table12" gives the starts 0, 5 and 6.
        if (i == 0 || !IsLetterOrDigit(AName[i - 1]) || c.isUpper() || c.isDigit())
            starts.append(i);
    }
    return starts;
}

// Without this, every capital of a name such as "ORDERS" would count as a word start. Mixed-case
// names keep their capitals, which mark their words.
QString LowerIfAllUpper(const QString& AName) {
    return AName == AName.toUpper() ? AName.toLower() : AName;
}

} // namespace

// Takes the first character of every word, with no limit on the length: "CustomerOrder" gives
// "co".
QString TqvUnionSubQuery::GenerateShortAlias1Char(const QString& AName) {
    QV_ASSERT(!AName.isEmpty());
    const QString name = LowerIfAllUpper(AName);
    QString result;
    for (int start : WordStarts(name))
        result += name[start].toLower();
    return result;
}

// The fewer words a name has, the more characters each one gives: three from a single word, 2+2
// from two, 2+1+1 from three. "ORDER_DETAILS" becomes "order_details" and then "orde";
// "CustomerOrderItems" becomes "cuoi".
QString TqvUnionSubQuery::GenerateShortAlias4Chars(const QString& AName) {
    const QString name = LowerIfAllUpper(AName);
    // Names this short are returned whole, with any punctuation they contain.
    if (name.size() <= 4)
        return name;
    const QList<int> starts = WordStarts(name);
    QStringList words;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        // A word runs up to the next start, so separators stay at the end of the word before them:
        // "order_details" splits into "order_" and "details".
        const int end = i + 1 < starts.size() ? starts[i + 1] : int(name.size());
        words.append(name.mid(starts[i], end - starts[i]).toLower());
    }
    auto piece = [&words](qsizetype AIndex, int ALength) {
        QString word = words[AIndex];
        // Drops those separators before cutting, so that "A_Order" gives "a" + "or" and not
        // "a_or".
        if (AIndex + 1 < words.size())
            word.removeIf([](QChar c) { return !IsLetterOrDigit(c); });
        return word.left(ALength);
    };
    switch (words.size()) {
    case 1:
        return piece(0, 3);
    case 2:
        return piece(0, 2) + piece(1, 2);
    case 3:
        return piece(0, 2) + piece(1, 1) + piece(2, 1);
    default:
        break;
    }
    QString result;
    // With four or more words each gives one character, up to five in total. A name with no letter
    // or digit has no words and gives an empty string.
    for (qsizetype i = 0; i < words.size() && result.size() < 5; ++i)
        result += piece(i, 1);
    return result;
}

void TqvUnionSubQuery::AssignShortAlias(TqvDatasource* ADatasource) {
    QV_ASSERT(ADatasource != nullptr && ADatasource->FromSource() != nullptr);
    std::unique_ptr<TastTokenIdentifier> name = GetFromSourceNameToken(ADatasource->FromSource());
    QString base;
    if (name) {
        TqvMetadataObject* object = ADatasource->MetadataObject();
        // The metadata object's alternative name, when set, is preferred as the base for the alias
        // over the name used in the query.
        base = object && !object->AltName().isEmpty() ? object->AltName() : name->Token();
    } else {
        // A nameless source still needs a base: a derived table ends up as "que", anything else as
        // "obj", plus a number if that is taken.
        base = dynamic_cast<TqvDatasourceQuery*>(ADatasource) ? QStringLiteral("Query")
                                                              : QStringLiteral("Object");
    }
    // The datasource itself is excluded from the check, so its present name does not force a
    // number onto the new alias.
    std::unique_ptr<TastTokenIdentifier> alias =
        CreateUniqueAliasFor(GenerateShortAlias4Chars(base), ADatasource);
    ADatasource->SetAlias(alias->Token());
}

// ---- the place of a new box ----

QPoint TqvUnionSubQuery::FindPos(TqvDatasource* ADatasource) {
    QV_ASSERT(ADatasource != nullptr);
    IqvQueryBuilderEditing& services = qvEditingServices(QueryBuilder());
    const TqvDesignPaneSpacing spacing = services.DesignPaneSpacing();
    // Each fallback is asked only when the one before it reports 0, and 800 is the last resort.
    int width = services.DesignPaneWidth(this);
    if (width == 0)
        width = services.UnionPageWidth(this);
    if (width == 0)
        width = services.ComponentWidth();
    if (width == 0)
        width = 800;
    // Applies to whichever width was found: 250 becomes 500, while 300 stays.
    if (width < 300)
        width = 500;

    TqvDatasourcesList datasources;
    fFrom->GetDatasources(datasources);
    // The box being placed must be in the list, because its index is looked up below and its size
    // is read from there.
    if (!datasources.contains(ADatasource))
        datasources.append(ADatasource);
    // Each box's bounds are read once: every read asks its control for them.
    std::vector<TqvPlacedBoxEdges> boxes;
    boxes.reserve(std::size_t(datasources.size()));
    for (TqvDatasource* datasource : std::as_const(datasources)) {
        const int left = datasource->Left();
        const int top = datasource->Top();
        boxes.push_back({left, top, left + datasource->Width(), top + datasource->Height()});
    }
    const std::size_t moving = std::size_t(datasources.indexOf(ADatasource));
    const TqvFreePlaceGrid grid(width, boxes, moving);
    // The search asks for the box size plus one interval, which leaves room for the gap added
    // below. With a width of 100 and an interval of 20 it looks for 120; a corner at x = 200 puts
    // the box at 220, ending at 320, the end of the space found.
    const std::optional<QPoint> corner =
        grid.FirstFreeCorner(boxes[moving].Right - boxes[moving].Left + spacing.LayoutHorzInterval,
                             boxes[moving].Bottom - boxes[moving].Top + spacing.LayoutVertInterval);
    if (corner)
        return QPoint(
            corner->x() + (corner->x() > 0 ? spacing.LayoutHorzInterval : spacing.LayoutHorzMargin),
            corner->y() +
                (corner->y() > 0 ? spacing.LayoutVertInterval : spacing.LayoutVertMargin));
    // With no free corner the box goes to the top left, even if it covers another one there.
    return QPoint(spacing.LayoutHorzMargin, spacing.LayoutVertMargin);
}
