#pragma once

#include <QString>

#include <memory>

class TSQLSelectStatement;
class TqvBaseSyntaxProvider;
class TqvQueryBuilder;
class TqvSQLBuilderPlainText;

// The road of qvsql --model: each statement is written to a query-builder component's
// SQL property, loaded into its query model and written back from the model by a
// plain-text SQL builder with its default options. The component has no window; it
// needs a QApplication.
class TqvSqlModelRoad {
public:
    // The component on AProvider (which must outlive it), working offline. A
    // non-empty AMetadataFile is loaded into its metadata container first, so that
    // names bind against it; EqvUsageError when that file cannot be read.
    TqvSqlModelRoad(TqvBaseSyntaxProvider* AProvider, const QString& AMetadataFile);
    ~TqvSqlModelRoad();
    TqvSqlModelRoad(const TqvSqlModelRoad&) = delete;
    TqvSqlModelRoad& operator=(const TqvSqlModelRoad&) = delete;

    // Hands the text to the component; EqvSQLError when it does not parse.
    void Load(const QString& AText);
    // The component keeps the last text unchanged: it is no SELECT statement.
    bool Asleep() const;
    // The model's statement as the plain-text builder writes it.
    QString Text() const;
    // The model's result statement; owned by the component.
    TSQLSelectStatement* ResultStatement() const;

private:
    std::unique_ptr<TqvQueryBuilder> fBuilder;
    std::unique_ptr<TqvSQLBuilderPlainText> fText;
};
