// The data types that CAST and IS OF TYPE read: built-in types kept as their tokens in
// fixed spellings, and user types by name.

#include "oracle_test_fixture.h"

#include "core/sql/ast/expressions/casts.h"

namespace oracle_tests {

class OracleTypeTest : public OracleTest {
protected:
    // The type of "cast(x as ATYPE)"; null when the text does not parse.
    std::unique_ptr<TSQLExpressionItem> CastTo(const QString& AType) {
        return Context()->ParseExpression(QStringLiteral("cast(x as %1)").arg(AType));
    }
    static TSQLType* TypeOf(TSQLExpressionItem* ACast) {
        return NodeAs<TSQLExpressionCast>(ACast)->CastToType();
    }
};

struct TypeCase {
    const char* Text;
    const char* Written;
};

const TypeCase kBuiltInTypes[] = {
    {"timestamp(6) with local time zone", "TimeStamp(6) With Local Time Zone"},
    {"time with time zone", "Time With Time Zone"},
    {"varchar2(10 char)", "VarChar2(10 Char)"},
    {"varchar2(10 byte)", "VarChar2(10 Byte)"},
    {"nvarchar2(5)", "NVarChar2(5)"},
    {"number", "Number"},
    {"number(10)", "Number(10)"},
    {"number(10, 2)", "Number(10,2)"},
    {"long", "Long"},
    {"long_raw", "Long_Raw"},
    {"raw(16)", "Raw(16)"},
    {"urowid(100)", "URowId(100)"},
    {"char", "Char"},
    {"char(1 byte)", "Char(1 Byte)"},
    {"nchar(2)", "NChar(2)"},
    {"binary_double", "Binary_Double"},
    {"simple_integer", "Simple_Integer"},
    {"clob", "CLOB"},
    {"bfile", "BFile"},
    {"double precision", "Double Precision"},
    {"smallint", "SmallInt"},
    {"date", "Date"},
    {"national character varying (20)", "National Character Varying(20)"},
    {"bit varying", "Bit Varying"},
    {"varchar(3)", "VarChar(3)"},
    {"float(10)", "Float(10)"},
    {"dec(5, 1)", "Dec(5,1)"},
    {"numeric", "Numeric"},
    {"interval day to second", "Interval Day To Second"},
    {"interval day(3) to second(6)", "Interval Day(3) To Second(6)"},
    {"interval year", "Interval Year"},
};

TEST_F(OracleTypeTest, BuiltInTypesKeepTheirTokens) {
    for (const TypeCase& type : kBuiltInTypes) {
        SCOPED_TRACE(type.Text);
        const auto cast = CastTo(QString::fromUtf8(type.Text));
        ASSERT_NE(cast, nullptr);
        TSQLType* written = TypeOf(cast.get());
        EXPECT_NE(NodeAs<TSQLTypeStandard>(written), nullptr);
        EXPECT_EQ(Sql(written), QString::fromUtf8(type.Written));
    }
}

// A bare word that is also a name reads as a user type; so do qualified and quoted names.
TEST_F(OracleTypeTest, NamesAreUserTypes) {
    for (const char* text :
         {"timestamp", "rowid", "time", "raw", "interval", "s.my_type", "\"Quoted\""}) {
        SCOPED_TRACE(text);
        const auto cast = CastTo(QString::fromUtf8(text));
        ASSERT_NE(cast, nullptr);
        EXPECT_NE(NodeAs<TSQLTypeUser>(TypeOf(cast.get())), nullptr);
    }
}

TEST_F(OracleTypeTest, IncompleteTypesAreRefused) {
    for (const char* text : {"varchar2", "nvarchar2(5 char)", "double", "number(1, 2, 3)"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CastTo(QString::fromUtf8(text)), nullptr);
    }
}

} // namespace oracle_tests
