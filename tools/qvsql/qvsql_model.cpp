/*
 * One component serves every statement in turn: Load replaces its text, and Asleep, Text and
 * ResultStatement then answer for that last text, so a caller asks Asleep before it uses the other
 * two.
 */
#include "qvsql_model.h"

#include "qvsql_options.h"

#include "core/metadata/metadata_container.h"
#include "model/sql_builder_component_plain_text.h"
#include "platform/runtime/format.h"
#include "widgets/query_builder.h"

TqvSqlModelRoad::TqvSqlModelRoad(TqvBaseSyntaxProvider* AProvider, const QString& AMetadataFile)
    : fBuilder(std::make_unique<TqvQueryBuilder>())
    , fText(std::make_unique<TqvSQLBuilderPlainText>()) {
    // No connection: names bind against the container alone.
    fBuilder->SetWorkOffline(true);
    fBuilder->SetSyntaxProvider(AProvider);
    if (!AMetadataFile.isEmpty()) {
        try {
            fBuilder->MetadataContainer()->LoadFromXMLFile(AMetadataFile);
        } catch (const EqvException& E) {
            // The file name goes into the message, and a failed load surfaces as a usage error,
            // not as an error of some statement.
            throw EqvUsageError(qvFormat(QStringLiteral("cannot load metadata from %s: %s"),
                                         {AMetadataFile, E.Message()}));
        }
    }
    fText->SetQueryBuilder(fBuilder.get());
}

TqvSqlModelRoad::~TqvSqlModelRoad() {
    // The text builder was given the query builder's raw pointer, so it goes first.
    fText.reset();
    fBuilder.reset();
}

void TqvSqlModelRoad::Load(const QString& AText) {
    fBuilder->SetSyncSql(AText);
}

bool TqvSqlModelRoad::Asleep() const {
    return fBuilder->SleepMode();
}

QString TqvSqlModelRoad::Text() const {
    return fText->Sql();
}

TSQLSelectStatement* TqvSqlModelRoad::ResultStatement() const {
    return fBuilder->ResultQueryAST();
}
