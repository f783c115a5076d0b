#pragma once

// The query-builder component without a window, on the universal dialect, with the
// plain-text builder that writes the model's SQL. The component needs the application
// object, which is made on first use.

#include "bench_application.h"
#include "core/sql/ast/statements/select_statement.h"
#include "core/sql/context/sql_context.h"
#include "dialects/universal/universal_syntax_provider.h"
#include "model/sql_builder_component_plain_text.h"
#include "widgets/query_builder.h"

#include <QString>

#include <memory>

class TqvBenchComponent {
public:
    TqvBenchComponent() {
        qvEnsureBenchApplication();
        fProvider = std::make_unique<TqvUniversalSyntaxProvider>();
        fBuilder = std::make_unique<TqvQueryBuilder>();
        fBuilder->SetWorkOffline(true);
        fBuilder->SetSyntaxProvider(fProvider.get());
        fText = std::make_unique<TqvSQLBuilderPlainText>();
        fText->SetQueryBuilder(fBuilder.get());
    }

    TqvQueryBuilder& Builder() { return *fBuilder; }
    TqvSQLBuilderPlainText& Text() { return *fText; }

    std::unique_ptr<TSQLSelectStatement> Parse(const QString& ASQL) {
        return fBuilder->SQLContext()->ParseSelect(ASQL);
    }

private:
    std::unique_ptr<TqvUniversalSyntaxProvider> fProvider;
    std::unique_ptr<TqvQueryBuilder> fBuilder;
    std::unique_ptr<TqvSQLBuilderPlainText> fText;
};
