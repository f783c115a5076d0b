#pragma once

#include "model/datasource.h"

class IqvMenuItem;
class TqvSubQuery;

// A derived table: a FROM item whose source is a sub-select. Loading turns the
// sub-select into a sub-query of the model (owned through the proxy that stands in the
// FROM node), and the datasource's fields follow that sub-query's output columns.
class TqvDatasourceQuery : public TqvDatasource {
public:
    using TqvDatasource::TqvDatasource;

    // The derived table's sub-query; not owned.
    TqvSubQuery* Query() const { return fQuery; }
    // Makes the sub-query the component's active sub-query.
    void SwitchToSubqueryTab();
    void SwitchToSubqueryTabClick(IqvMenuItem* Sender);

    bool LoadFromAST(std::unique_ptr<TSQLFromSource> fs) override;
    void RefreshMetadata() override;
    bool IsFieldsListDerived() const override { return true; }

protected:
    ~TqvDatasourceQuery() override;
    void Destroy() override;

private:
    void SubQueryFieldsUpdated(TqvObject* Sender);
    void SubQueryDestroyed(TqvObject* Sender);
    void LoadFieldsFromSubQuery();
    void Unsubscribe();

    TqvSubQuery* fQuery = nullptr;
};
