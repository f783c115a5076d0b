// The fix-up finds the FROM source of a qualified column through an index of the
// sources by name. The index only filters: every source whose names the dialect's
// comparisons find equal to the column's first part (by case folding, quotes, the
// locale's collation, aliases, alternative names, the container's default schema)
// must still be offered, latest first. A long JOIN chain offers a column a few
// sources, not all of them.

#include "kit/dialect_session.h"

#include "core/metadata/metadata_container.h"
#include "core/metadata/metadata_field.h"
#include "core/metadata/metadata_object.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/fixup/from_source_scope.h"
#include "core/sql/ast/node_walk.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "dialects/mssql/mssql_syntax_provider.h"
#include "dialects/mysql/mysql_syntax_provider.h"
#include "dialects/oracle/oracle_syntax_provider.h"
#include "dialects/postgresql/postgresql_syntax_provider.h"
#include "dialects/sqlite/sqlite_syntax_provider.h"
#include "dialects/universal/universal_syntax_provider.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace column_binding_tests {

using TProviderFactory = std::function<std::unique_ptr<TqvBaseSyntaxProvider>()>;

const std::vector<TProviderFactory>& Providers() {
    static const std::vector<TProviderFactory> providers = {
        [] { return std::make_unique<TqvUniversalSyntaxProvider>(); },
        [] { return std::make_unique<TqvPGSQLSyntaxProvider>(); },
        [] { return std::make_unique<TqvSQLiteSyntaxProvider>(); },
        [] { return std::make_unique<TqvMSSQLSyntaxProvider>(); },
        [] { return std::make_unique<TqvOracleSyntaxProvider>(); },
        [] { return std::make_unique<TqvMYSQLSyntaxProvider>(); },
    };
    return providers;
}

// Objects named in several ways: a default schema, one object of that schema's name, an
// alternative name, fields.
const char* const kMetadata = R"(<?xml version="1.0" encoding="UTF-8"?>
<metadata>
  <default_schemas><item name="dbo"/></default_schemas>
  <table><schema name="dbo"/><name name="orders"/><alt_name>ORD_ALT</alt_name>
    <fields><field><name><item name="total"/></name></field></fields></table>
  <table><schema name="sales"/><name name="orders"/>
    <fields><field><name><item name="region"/></name></field></fields></table>
  <table><name name="dbo"/>
    <fields><field><name><item name="c"/></name></field></fields></table>
</metadata>)";

// A dialect session whose context knows the objects above, offline.
class TBindingSession {
public:
    explicit TBindingSession(std::unique_ptr<TqvBaseSyntaxProvider> AProvider)
        : fSession(std::move(AProvider))
        , fContainer(std::make_unique<TqvMetadataContainer>(fSession.Context())) {
        fContainer->SetWorkOffline(true);
        fContainer->LoadFromXML(QString::fromUtf8(kMetadata));
        fSession.Context()->SetMetadataContainer(fContainer.get());
    }
    ~TBindingSession() { fSession.Context()->SetMetadataContainer(nullptr); }
    TBindingSession(const TBindingSession&) = delete;
    TBindingSession& operator=(const TBindingSession&) = delete;

    const TqvDialectSession& Session() const { return fSession; }
    TqvBaseSQLContext* Context() const { return fSession.Context(); }

    // «name» in the text becomes the name in the dialect's quotes.
    QString Quoted(const QString& AText) const {
        static const QRegularExpression kQuoted(QStringLiteral("«([^»]*)»"));
        QString text = AText;
        for (QRegularExpressionMatch match = kQuoted.match(text); match.hasMatch();
             match = kQuoted.match(text))
            text.replace(match.capturedStart(), match.capturedLength(),
                         Context()->QuoteIdentifier(match.captured(1), true));
        return text;
    }

private:
    TqvDialectSession fSession;
    std::unique_ptr<TqvMetadataContainer> fContainer;
};

// The parsed statement, its columns as read (unbound clones) and its FROM sources after
// the fix-up, in the order of the tree.
struct TParsed {
    std::unique_ptr<TSQLSelectStatement> Statement;
    std::vector<std::unique_ptr<TSQLObjectColumn>> Columns;
    TSQLFromSourcesList Sources;
};

std::optional<TParsed> Parse(const TBindingSession& ASession, const QString& AText) {
    TParsed parsed;
    QString failure;
    parsed.Statement = ASession.Session().ParseStatement(AText, &failure);
    if (!parsed.Statement)
        return std::nullopt;
    qvWalkTree(parsed.Statement.get(), [&](TastNodeBase* ANode) {
        if (auto* column = qvAstCast<TSQLObjectColumn>(ANode))
            parsed.Columns.push_back(column->Clone(ASession.Context()));
    });
    parsed.Statement->PrepareAndFixupRecursive(nullptr);
    qvWalkTree(parsed.Statement.get(), [&](TastNodeBase* ANode) {
        auto* source = qvAstCast<TSQLFromSource>(ANode);
        if (source && !qvAstCast<TSQLFromGroup>(source))
            parsed.Sources.push_back(source);
    });
    return parsed;
}

// Whether anything the binding of a qualified column consults finds the column's first
// part equal to a name of the source: its alias, its object's alternative name (by the
// dialect and by upper case), its object's own name, the dialect's reading of the
// column as qualified by the object, and a field of the column's whole name.
bool MayBind(const TSQLObjectColumn* AColumn, const TSQLFromSource* ASource) {
    TqvBaseSQLContext* context = AColumn->SQLContext();
    const TqvBaseSyntaxProvider* provider = context->SyntaxProvider();
    const auto* prefix = qvAstCast<TastTokenIdentifier>(AColumn->GetItems(AColumn->Count() - 1));
    if (const TastTokenIdentifier* alias = ASource->AliasToken())
        if (prefix && context->CompareIdentifiers(prefix, alias) == 0)
            return true;
    if (const TqvMetadataObject* object = ASource->MetadataObject();
        object && prefix && !object->AltName().isEmpty() &&
        (context->IsIdentifiersEqual(prefix, object->AltNameId()) ||
         object->AltNameId()->Token().toUpper() == prefix->Token().toUpper()))
        return true;
    if (const auto* object = qvAstCast<TSQLFromObject>(ASource); object && object->FromObj()) {
        const TSQLDatabaseObject* name = object->FromObj();
        const auto* own =
            name->Count() > 0 ? qvAstCast<TastTokenIdentifier>(name->GetItems(0)) : nullptr;
        if ((prefix && own && context->CompareIdentifiers(prefix, own) == 0) ||
            provider->IsColumnOfDBObject(AColumn, name) >= 0)
            return true;
    }
    return provider->FindFieldInFieldsList(AColumn, ASource->ReadFieldsList()) >= 0;
}

// Sources as they follow in the list, each with its position.
std::vector<std::size_t> Positions(const TSQLFromSourcesList& AList,
                                   const std::vector<const TSQLFromSource*>& ASources) {
    std::vector<std::size_t> positions;
    for (const TSQLFromSource* source : ASources)
        positions.push_back(
            std::size_t(std::find(AList.begin(), AList.end(), source) - AList.begin()));
    return positions;
}

struct TBindingCase {
    const char* Text;
    // How many of its qualified columns bind to some source (MayBind): a case tests
    // names that do match, not only names that miss.
    int Matching;
};

// Every source a qualified column may bind to is offered, latest first, and the first
// the binding accepts is the one a scan of the whole list finds.
TEST(ColumnBindingTest, TheIndexOffersEverySourceANameMayMatch) {
    const std::vector<TBindingCase> cases = {
        // Case, quotes and digits: t01 and t1 differ, but a locale may read digits as
        // numbers.
        {"SELECT t.a, t1.a, T1.a, t01.a, t10.a, «T1».a, «t1».a, x.a FROM t JOIN t1 ON 1 = 1 "
         "JOIN t01 ON 1 = 1 JOIN T10 ON 1 = 1",
         5},
        // Aliases that differ in punctuation and digits only.
        {"SELECT a1.x, a_1.x, A01.x, «A_1».x FROM t a_1 JOIN u a1 ON 1 = 1 JOIN v a01 ON 1 = 1", 3},
        // The default schema, an alternative name and a schema-qualified object.
        {"SELECT o.total, orders.total, dbo.orders.total, ord_alt.total, «ord_alt».total, "
         "sales.orders.region, orders.region FROM orders o JOIN dbo.orders ON 1 = 1 JOIN "
         "sales.orders ON 1 = 1",
         6},
        // An object named like the default schema owns columns of any qualifier.
        {"SELECT x.y.c, dbo.c, t.c FROM dbo JOIN t ON 1 = 1", 3},
        // Names outside ASCII, where the collation decides.
        {"SELECT Ä.a, ä.a, «Ä».a, «ä».a, STRASSE.a, Straße.a, «Straße».a FROM t Ä JOIN u ä ON "
         "1 = 1 JOIN Straße ON 1 = 1 JOIN strasse ON 1 = 1",
         4},
        // A sub-query's column sees the outer sources.
        {"SELECT t.a FROM t WHERE t.a IN (SELECT t.b FROM u JOIN t1 ON 1 = 1)", 2},
    };
    std::vector<int> reached(cases.size(), 0);
    for (const TProviderFactory& factory : Providers()) {
        const TBindingSession session(factory());
        for (std::size_t c = 0; c < cases.size(); ++c) {
            const TBindingCase& one = cases[c];
            const QString text = session.Quoted(QString::fromUtf8(one.Text));
            SCOPED_TRACE(session.Context()->SyntaxProvider()->metaObject()->className() +
                         std::string(": ") + text.toStdString());
            const std::optional<TParsed> parsed = Parse(session, text);
            if (!parsed)
                continue;
            ++reached[c];
            TqvFromSourceScope scope;
            scope.AddAll(parsed->Sources);
            int matching = 0;
            for (const std::unique_ptr<TSQLObjectColumn>& column : parsed->Columns) {
                if (column->Count() < 2)
                    continue;
                std::vector<const TSQLFromSource*> offered;
                scope.FindLast(column.get(), [&](TSQLFromSource* ASource) {
                    offered.push_back(ASource);
                    return false;
                });
                const std::vector<std::size_t> positions = Positions(parsed->Sources, offered);
                EXPECT_TRUE(std::is_sorted(positions.rbegin(), positions.rend()));
                EXPECT_EQ(std::set<std::size_t>(positions.begin(), positions.end()).size(),
                          positions.size());
                bool matches = false;
                for (const TSQLFromSource* source : parsed->Sources)
                    if (MayBind(column.get(), source)) {
                        matches = true;
                        EXPECT_NE(std::find(offered.begin(), offered.end(), source), offered.end())
                            << column->QualifiedName().toStdString() << " misses a source";
                    }
                matching += matches ? 1 : 0;
            }
            EXPECT_GE(matching, one.Matching) << "the case matches too few of its columns";
        }
    }
    for (std::size_t c = 0; c < cases.size(); ++c)
        EXPECT_GT(reached[c], 0) << "no dialect reads " << cases[c].Text;
}

// A chain of joins offers a qualified column the sources of its name, not every source
// before it: binding the chain takes time near linear in its length.
TEST(ColumnBindingTest, AJoinChainOffersAColumnFewSources) {
    constexpr int kJoins = 2000;
    constexpr std::size_t kFewest = 16;
    QString text = QStringLiteral("SELECT t.a FROM t");
    for (int i = 1; i <= kJoins; ++i)
        text += QStringLiteral(" JOIN t%1 ON t%1.a = t.a").arg(i);
    for (const TProviderFactory& factory : Providers()) {
        const TBindingSession session(factory());
        SCOPED_TRACE(session.Context()->SyntaxProvider()->metaObject()->className());
        const std::optional<TParsed> parsed = Parse(session, text);
        ASSERT_TRUE(parsed);
        TqvFromSourceScope scope;
        scope.AddAll(parsed->Sources);
        ASSERT_EQ(parsed->Sources.size(), std::size_t(kJoins + 1));
        for (const std::unique_ptr<TSQLObjectColumn>& column : parsed->Columns) {
            std::size_t offered = 0;
            const TSQLFromSource* bound = scope.FindLast(column.get(), [&](TSQLFromSource* S) {
                ++offered;
                return MayBind(column.get(), S);
            });
            EXPECT_LE(offered, kFewest) << column->QualifiedName().toStdString();
            EXPECT_NE(bound, nullptr) << column->QualifiedName().toStdString();
        }
        // A scope cut back forgets the sources it cut: t1 is gone, t stays.
        scope.Truncate(1);
        const auto boundAfterCut = [&](const char* APrefix) -> const TSQLFromSource* {
            for (const std::unique_ptr<TSQLObjectColumn>& column : parsed->Columns)
                if (column->GetItems(1)->Token().compare(QLatin1String(APrefix),
                                                         Qt::CaseInsensitive) == 0)
                    return scope.FindLast(
                        column.get(), [&](TSQLFromSource* S) { return MayBind(column.get(), S); });
            ADD_FAILURE() << "no column of " << APrefix;
            return nullptr;
        };
        EXPECT_EQ(boundAfterCut("t1"), nullptr);
        EXPECT_EQ(boundAfterCut("t"), parsed->Sources.front());
    }
}

} // namespace column_binding_tests
