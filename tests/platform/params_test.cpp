/*
 * Checks the parameter list and the single parameter without a database: lookup by name, copying,
 * and the type a parameter takes from its value.
 */
#include "platform/data/database_error.h"
#include "platform/data/params.h"

#include <QDate>

TEST(ParamsTest, FindsByNameIgnoringCaseAndCopiesDeeply) {
    TqvParams params;
    params.Add("Id", ftInteger, 1);
    // Names that differ only in case may both be added. The lookup returns the first, so "ID"
    // finds item 0.
    params.Add("id", ftUnknown, QVariant(), ptOutput);
    EXPECT_EQ(params.FindParam("ID"), params.Items(0));
    EXPECT_EQ(params.FindParam("none"), nullptr);
    EXPECT_THROW(params.ParamByName("none"), EqvDatabaseError);
    EXPECT_THROW(params.Items(2), EqvListError);

    TqvParams copy = params;
    // Changing the copy must leave the original at 1, so the items themselves are copied and not
    // shared.
    copy.Items(0)->SetValue(5);
    EXPECT_EQ(params.Items(0)->Value(), QVariant(1));
    EXPECT_EQ(copy.Items(1)->ParamType(), ptOutput);
    EXPECT_TRUE(copy.Items(1)->IsNull());
}

TEST(ParamsTest, UnknownTypeFollowsTheValue) {
    // Two to the power of 40 does not fit in 32 bits, hence ftLargeint where 42 gives ftInteger.
    const struct {
        QVariant value;
        TFieldType type;
    } cases[] = {{QVariant(), ftUnknown},
                 {true, ftBoolean},
                 {42, ftInteger},
                 {qint64(1) << 40, ftLargeint},
                 {2.5, ftFloat},
                 {QDate(2024, 1, 2), ftDate},
                 {QByteArray("ab"), ftVarBytes},
                 {QString("x"), ftWideString}};
    for (const auto& c : cases) {
        TqvParam param("p");
        param.SetValue(c.value);
        EXPECT_EQ(param.DataType(), c.type) << c.value.typeName();
    }
    // A type given at construction wins over the value: 3 does not turn ftString into ftInteger.
    TqvParam typed("p", ftString);
    typed.SetValue(3);
    EXPECT_EQ(typed.DataType(), ftString);
    EXPECT_EQ(ParamTypeIdent(ptInputOutput), "ptInputOutput");
}
