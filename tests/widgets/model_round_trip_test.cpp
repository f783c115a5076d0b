#include "core/sql/engine/sql_error.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "fixtures/sql/corpus.h"
#include "model/sql_builder_component_plain_text.h"
#include "widgets/query_builder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// One pass: a fresh component on the universal dialect, working offline, loads the text
// into its model, and the plain-text builder at its default options writes it back.
// Nothing when the text does not parse; the text itself when the component sleeps.
class ModelPass {
public:
    explicit ModelPass(TqvBaseSyntaxProvider* AProvider) {
        fBuilder.SetWorkOffline(true);
        fBuilder.SetSyntaxProvider(AProvider);
        fText.SetQueryBuilder(&fBuilder);
    }
    ~ModelPass() { fText.SetQueryBuilder(nullptr); }

    std::optional<QString> Run(const QString& AText) {
        try {
            fBuilder.SetSyncSql(AText);
        } catch (const EqvSQLError&) {
            return std::nullopt;
        }
        return fBuilder.SleepMode() ? AText : fText.Sql();
    }
    bool Asleep() const { return fBuilder.SleepMode(); }

private:
    TqvQueryBuilder fBuilder;
    TqvSQLBuilderPlainText fText;
};

class ModelRoundTripTest : public ::testing::Test {
protected:
    // The text after one pass through a fresh component.
    std::optional<QString> Pass(const QString& AText, bool* AAsleep = nullptr) {
        ModelPass pass(&fProvider);
        std::optional<QString> result = pass.Run(AText);
        if (AAsleep)
            *AAsleep = pass.Asleep();
        return result;
    }

private:
    TqvUniversalSyntaxProvider fProvider;
};

// Text the model wrote once comes back unchanged from the model: no clause is lost or
// reworded by a second or a third load.
TEST_F(ModelRoundTripTest, CorpusStatementsAreStableAfterTheFirstPass) {
    const QStringList statements = qvUniversalCorpusStatements();
    ASSERT_GT(statements.size(), 100);
    int checked = 0;
    for (const QString& statement : statements) {
        SCOPED_TRACE(statement.toStdString());
        bool asleep = false;
        const std::optional<QString> first = Pass(statement, &asleep);
        ASSERT_TRUE(first) << "the component rejects a corpus statement";
        if (asleep)
            continue; // no SELECT for the component: the model never sees it
        const std::optional<QString> second = Pass(*first);
        ASSERT_TRUE(second) << "the model wrote text it cannot read: " << first->toStdString();
        const std::optional<QString> third = Pass(*second);
        ASSERT_TRUE(third) << "the model wrote text it cannot read: " << second->toStdString();
        ++checked;
        EXPECT_EQ(second->toStdString(), first->toStdString());
        EXPECT_EQ(third->toStdString(), second->toStdString());
    }
    EXPECT_GT(checked, 100);
}

} // namespace
