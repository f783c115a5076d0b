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
#include "model/query_builder_editing.h"
#include "platform/runtime/exceptions.h"

#include <algorithm>
#include <limits>

// ---- the name a FROM source is known by ----

std::unique_ptr<TastTokenIdentifier>
TqvUnionSubQuery::GetFromSourceNameToken(const TSQLFromSource* ANode) const {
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
        if (!name->Token().isEmpty())
            return TastTokenIdentifier::Create(context, name->Token(), false);
    }
    return nullptr;
}

// ---- unique aliases ----

bool TqvUnionSubQuery::IsUniqueAlias(const TastTokenIdentifier* AAlias) {
    return IsUniqueAliasFor(AAlias, nullptr);
}

bool TqvUnionSubQuery::IsUniqueAliasFor(const TastTokenIdentifier* AAlias,
                                        const TqvDatasource* ADataSource) {
    if (!fFrom || fFrom->Count() == 0)
        return true;
    TqvDatasourcesList datasources;
    fFrom->GetDatasources(datasources);
    for (TqvDatasource* datasource : std::as_const(datasources)) {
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
    for (int i = 1; !IsUniqueAliasFor(alias.get(), ADataSource); ++i) {
        alias->SetToken(APrefix + QString::number(i));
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
        if (i == 0 || !IsLetterOrDigit(AName[i - 1]) || c.isUpper() || c.isDigit())
            starts.append(i);
    }
    return starts;
}

QString LowerIfAllUpper(const QString& AName) {
    return AName == AName.toUpper() ? AName.toLower() : AName;
}

} // namespace

QString TqvUnionSubQuery::GenerateShortAlias1Char(const QString& AName) {
    QV_ASSERT(!AName.isEmpty());
    const QString name = LowerIfAllUpper(AName);
    QString result;
    for (int start : WordStarts(name))
        result += name[start].toLower();
    return result;
}

QString TqvUnionSubQuery::GenerateShortAlias4Chars(const QString& AName) {
    const QString name = LowerIfAllUpper(AName);
    if (name.size() <= 4)
        return name;
    const QList<int> starts = WordStarts(name);
    QStringList words;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const int end = i + 1 < starts.size() ? starts[i + 1] : int(name.size());
        words.append(name.mid(starts[i], end - starts[i]).toLower());
    }
    auto piece = [&words](qsizetype AIndex, int ALength) {
        QString word = words[AIndex];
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
        base = object && !object->AltName().isEmpty() ? object->AltName() : name->Token();
    } else {
        base = dynamic_cast<TqvDatasourceQuery*>(ADatasource) ? QStringLiteral("Query")
                                                              : QStringLiteral("Object");
    }
    std::unique_ptr<TastTokenIdentifier> alias =
        CreateUniqueAliasFor(GenerateShortAlias4Chars(base), ADatasource);
    ADatasource->SetAlias(alias->Token());
}

// ---- the place of a new box ----

namespace {

// The last index whose line is at most AValue, or 0.
int LastAtMost(const QList<int>& ALines, int AValue) {
    int found = 0;
    for (qsizetype i = 0; i < ALines.size(); ++i)
        if (ALines[i] <= AValue)
            found = int(i);
    return found;
}

// The first index whose line is at least AValue, or 0.
int FirstAtLeast(const QList<int>& ALines, int AValue) {
    for (qsizetype i = 0; i < ALines.size(); ++i)
        if (ALines[i] >= AValue)
            return int(i);
    return 0;
}

} // namespace

bool TqvUnionSubQuery::IsAreaFree(const QList<int>& AXs, const QList<int>& AYs,
                                  const QList<QList<int>>& ABusyCells, int AI, int AJ, int AWidth,
                                  int AHeight) const {
    // The area spans the grid lines from AI (AJ) up to the first one AWidth (AHeight) or
    // more further on.
    auto end = [](const QList<int>& ALines, int AFrom, int ASize) {
        const qint64 limit = qint64(ALines[AFrom]) + ASize;
        return int(std::lower_bound(ALines.begin() + AFrom, ALines.end(), limit,
                                    [](int ALine, qint64 ALimit) { return ALine < ALimit; }) -
                   ALines.begin());
    };
    const int i1 = end(AXs, AI, AWidth);
    const int j1 = end(AYs, AJ, AHeight);
    return ABusyCells[i1][j1] - ABusyCells[AI][j1] - ABusyCells[i1][AJ] + ABusyCells[AI][AJ] == 0;
}

QPoint TqvUnionSubQuery::FindPos(TqvDatasource* ADatasource) {
    QV_ASSERT(ADatasource != nullptr);
    IqvQueryBuilderEditing& services = qvEditingServices(QueryBuilder());
    const TqvDesignPaneSpacing spacing = services.DesignPaneSpacing();
    int width = services.DesignPaneWidth(this);
    if (width == 0)
        width = services.UnionPageWidth(this);
    if (width == 0)
        width = services.ComponentWidth();
    if (width == 0)
        width = 800;
    if (width < 300)
        width = 500;

    TqvDatasourcesList datasources;
    fFrom->GetDatasources(datasources);
    if (!datasources.contains(ADatasource))
        datasources.append(ADatasource);
    QList<int> xs{0, width};
    QList<int> ys{0, std::numeric_limits<int>::max() - 1000000};
    for (TqvDatasource* datasource : std::as_const(datasources)) {
        xs << datasource->Left() << datasource->Left() + datasource->Width();
        ys << datasource->Top() << datasource->Top() + datasource->Height();
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());

    // A cell is taken on the last lines and under every other box.
    QList<QList<bool>> busy(xs.size(), QList<bool>(ys.size(), false));
    for (qsizetype i = 0; i < xs.size(); ++i)
        for (qsizetype j = 0; j < ys.size(); ++j)
            busy[i][j] = i == xs.size() - 1 || j == ys.size() - 1;
    for (TqvDatasource* datasource : std::as_const(datasources)) {
        if (datasource == ADatasource)
            continue;
        const int i0 = LastAtMost(xs, datasource->Left());
        const int i1 = FirstAtLeast(xs, datasource->Left() + datasource->Width());
        const int j0 = LastAtMost(ys, datasource->Top());
        const int j1 = FirstAtLeast(ys, datasource->Top() + datasource->Height());
        for (int i = i0; i < i1; ++i)
            for (int j = j0; j < j1; ++j)
                busy[i][j] = true;
    }

    QList<QList<int>> busyCells(xs.size() + 1, QList<int>(ys.size() + 1, 0));
    for (qsizetype i = 0; i < xs.size(); ++i)
        for (qsizetype j = 0; j < ys.size(); ++j)
            busyCells[i + 1][j + 1] =
                busyCells[i][j + 1] + busyCells[i + 1][j] - busyCells[i][j] + (busy[i][j] ? 1 : 0);

    const int w = ADatasource->Width() + spacing.LayoutHorzInterval;
    const int h = ADatasource->Height() + spacing.LayoutVertInterval;
    for (int j = 0; j < int(ys.size()); ++j)
        for (int i = 0; i < int(xs.size()); ++i) {
            if (busy[i][j] || !IsAreaFree(xs, ys, busyCells, i, j, w, h))
                continue;
            return QPoint(
                xs[i] + (xs[i] > 0 ? spacing.LayoutHorzInterval : spacing.LayoutHorzMargin),
                ys[j] + (ys[j] > 0 ? spacing.LayoutVertInterval : spacing.LayoutVertMargin));
        }
    return QPoint(spacing.LayoutHorzMargin, spacing.LayoutVertMargin);
}
