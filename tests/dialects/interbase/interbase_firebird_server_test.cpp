// The SQL of the InterBase and Firebird catalog routines and of the InterBase field query, as
// the routines send it (recorded on the fake server), run on the throwaway Firebird 3 server
// (tests/fixtures/servers/firebird.sh) through isql-fb over a small schema: every text runs and
// returns the columns the routines read. The loading itself is tested on canned rows.

#include "kit/dialect_catalog_test.h"
#include "kit/firebird_isql.h"

#include "core/metadata/catalog/catalog_interbase.h"
#include "core/metadata/metadata_object.h"
#include "dialects/interbase/interbase_syntax_provider.h"

namespace interbase_tests {

// The schema: two composite keys between the same tables, a view, a selectable procedure and
// a table whose name has a quote. Dropped first, so that the test runs again on one server.
const char* const kDropSchema = R"(
drop view CUSTOMER_VIEW;
drop procedure GET_ORDERS;
drop table EMPS;
drop table DEPTS;
drop table "O'Brien";
commit;
)";
const char* const kCreateSchema = R"(
create table DEPTS (ID1 integer not null, ID2 integer not null, NAME varchar(20),
  constraint DEPTS_PK primary key (ID1, ID2));
create table EMPS (ID integer not null primary key, HOME1 integer, HOME2 integer,
  WORK1 integer, WORK2 integer,
  constraint EMPS_HOME foreign key (HOME1, HOME2) references DEPTS (ID1, ID2),
  constraint EMPS_WORK foreign key (WORK1, WORK2) references DEPTS (ID1, ID2));
create table "O'Brien" (ID integer not null primary key, QTY integer default 7, NOTE varchar(10));
create view CUSTOMER_VIEW as select ID, NOTE from "O'Brien";
set term ^;
create procedure GET_ORDERS returns (N integer) as begin N = 1; suspend; end^
set term ;^
commit;
)";

class IBFirebirdServerTest : public TqvDialectCatalogTest<TqvIBSyntaxProvider>,
                             public ::testing::WithParamInterface<int> {
protected:
    // The statements the routines send, answered with no rows so that every step runs.
    QStringList RoutineStatements() {
        const auto text = [](const char* AName) {
            return FakeColumn(QString::fromLatin1(AName), ftString);
        };
        ServeRows(QStringLiteral("select * from rdb$relations"), {text("RDB$RELATION_NAME")}, {});
        ServeRows(QStringLiteral("rdb$view_blr"), {text("TABLE_NAME"), text("TABLE_SYSTEM")}, {});
        ServeRows(QStringLiteral("where 1=0"), {text("X")}, {});
        ServeRows(QStringLiteral("RDB$PROCEDURE_NAME"), {text("TABLE_NAME")}, {});
        ServeRows(QStringLiteral("PK_TABLE_NAME"),
                  {text("PK_TABLE_NAME"), text("PK_FIELD_NAME"), text("FK_TABLE_NAME"),
                   text("FK_FIELD_NAME"), text("ORDINAL")},
                  {});
        ProbeInterBaseServer(&MetadataProvider(), Connection());
        LoadInterBaseObjects(Context(), Connection(), Container(), nullptr, nullptr);
        LoadInterBaseRelations(Context(), Connection(), Container(), nullptr, nullptr);
        QStringList statements = Server().Opens();
        statements.removeDuplicates();
        return statements;
    }

    static QString Isql(const QString& ASQL, bool AStopOnError = true) {
        return qvFirebirdIsql(ASQL, AStopOnError);
    }
};

TEST_P(IBFirebirdServerTest, EveryCatalogQueryRunsAndReturnsTheColumnsRead) {
    Isql(QString::fromLatin1(kDropSchema), false);
    Isql(QString::fromLatin1(kCreateSchema));
    QStringList statements = RoutineStatements();
    statements << TqvIBSyntaxProvider::FieldsQuery(QStringLiteral("O'Brien"));
    // The columns each query's rows are read by (isql-fb writes them in capitals).
    const std::vector<std::pair<QString, QStringList>> columns = {
        {QStringLiteral("rdb$view_blr"), {"TABLE_NAME", "TABLE_SYSTEM"}},
        {QStringLiteral("RDB$PROCEDURE_NAME as"), {"TABLE_NAME"}},
        {QStringLiteral("PK_TABLE_NAME"),
         {"PK_TABLE_NAME", "PK_FIELD_NAME", "FK_TABLE_NAME", "FK_FIELD_NAME", "ORDINAL"}},
        {QStringLiteral("field_name"),
         {"FIELD_NAME", "FIELD_TYPE", "FIELD_LENGTH", "FIELD_PRECISION",
          "FIELD_NOT_NULL_CONSTRAINT", "FIELD_DEFAULT_VALUE", "FIELD_PK", "FIELD_DESCRIPTION"}},
    };
    ASSERT_EQ(statements.size(), 7) << statements.join('\n').toStdString();
    for (const QString& sql : statements) {
        SCOPED_TRACE(sql.toStdString());
        const QString output = Isql(sql + QStringLiteral(";\n"));
        for (const auto& [fragment, names] : columns) {
            if (!sql.contains(fragment))
                continue;
            for (const QString& name : names)
                EXPECT_TRUE(output.contains(name)) << name.toStdString() << "\n"
                                                   << output.toStdString();
        }
    }
    // The rows the canned tests stand for: both keys, position by position; the quoted table's
    // columns.
    const QString relations =
        Isql(statements.filter(QStringLiteral("PK_TABLE_NAME")).front() + QStringLiteral(";\n"));
    EXPECT_EQ(relations.count(QStringLiteral("DEPTS")), 4) << relations.toStdString();
    const QString fields =
        Isql(TqvIBSyntaxProvider::FieldsQuery(QStringLiteral("O'Brien")) + QStringLiteral(";\n"));
    for (const char* name : {"ID", "QTY", "NOTE"})
        EXPECT_TRUE(fields.contains(QString::fromLatin1(name))) << fields.toStdString();
}

// Under the servers' prefix: it runs where the throwaway servers run.
INSTANTIATE_TEST_SUITE_P(Servers, IBFirebirdServerTest, testing::Values(0));

} // namespace interbase_tests
