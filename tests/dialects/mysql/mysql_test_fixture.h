#pragma once

#include "kit/dialect_test.h"

#include "core/sql/engine/base_parser.h"
#include "core/sql/engine/base_scanner.h"
#include "dialects/mysql/mysql_syntax_provider.h"

#include <QStringList>

#include <memory>

// A context bound to a fresh MySQL provider.
class MySqlTest : public TqvDialectTest<TqvMYSQLSyntaxProvider> {
protected:
    // The statement's tree; null when the text does not parse.
    std::unique_ptr<TSQLSelectStatement> Parse(const QString& AText) {
        std::unique_ptr<TqvBaseParser> parser = MakeParser(AText);
        return parser->Run([&](TqvWayPointsList& ways) { parser->ParseSelectWayCalc(ways); },
                           [&] { return parser->ParseSelect(); });
    }

private:
    std::unique_ptr<TqvBaseParser> MakeParser(const QString& AText) {
        fScanner = Provider()->CreateScanner();
        fScanner->Init(AText);
        return Provider()->CreateParser(fScanner.get(), Context());
    }

    std::unique_ptr<TqvBaseScanner> fScanner;
};
