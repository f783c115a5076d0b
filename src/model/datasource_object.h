#pragma once

#include "model/datasource.h"

class TSQLDatabaseObject;
class TSQLFromObject;
class TqvSubQuery;

// A datasource that names a database object in FROM (a table, view or synonym) or a
// common table expression of the statement. A CTE reference is bound once the first
// update after loading ends, when the statement's common table expressions exist; it
// then takes the CTE's columns and goes when the CTE goes.
class TqvDataSourceObject : public TqvDatasource {
public:
    using TqvDatasource::TqvDatasource;

    TSQLFromObject* DatasourceAST() const;
    // The object name as written in FROM.
    TSQLDatabaseObject* DatabaseObject() const;
    // That name as the expression builder writes it.
    QString ObjectName() const;
    // The common table expression named, once bound; not owned.
    TqvSubQuery* SubQueryCTE() const { return fSubQueryCTE; }
    // Binds a CTE reference to the CTE's sub-query and columns.
    void FinalizeLoading();

    bool LoadFromAST(std::unique_ptr<TSQLFromSource> fs) override;
    bool IsFieldsListDerived() const override { return fSubQueryCTE != nullptr; }

protected:
    ~TqvDataSourceObject() override;
    void Destroy() override;
    void DoAfterUpdated() override;
    QString GetDataSourceName() override;
    QString GetObjectNameInQuery() override;

private:
    void CTEFieldsUpdated(TqvObject* Sender);
    void CTEDestroyed(TqvObject* Sender);
    void UnbindCTE();

    TqvSubQuery* fSubQueryCTE = nullptr;
    TqvMetadataFieldsList* fCTEFields = nullptr;
    bool fLoadingCompleted = false;
};
