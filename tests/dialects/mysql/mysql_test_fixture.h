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

    // The decisions of the text's reading as a statement, an expression or a FROM
    // source, separated by blanks, without the root's mark; empty when the text does not
    // parse.
    QString Decisions(const QString& AText) {
        return DecisionsOf(AText, &TqvBaseParser::ParseSelectWayCalc, &TqvBaseParser::ParseSelect);
    }
    QString ExpressionDecisions(const QString& AText) {
        return DecisionsOf(AText, &TqvBaseParser::ParseExpressionWayCalc,
                           &TqvBaseParser::ParseExpression);
    }
    QString FromDecisions(const QString& AText) {
        return DecisionsOf(AText, &TqvBaseParser::ParseFromSourceWayCalc,
                           &TqvBaseParser::ParseFromSource);
    }

private:
    template <class T>
    QString DecisionsOf(const QString& AText, void (TqvBaseParser::*AWayCalc)(TqvWayPointsList&),
                        std::unique_ptr<T> (TqvBaseParser::*ABuild)()) {
        std::unique_ptr<TqvBaseParser> parser = MakeParser(AText);
        TqvBaseParser* p = parser.get();
        const std::unique_ptr<T> tree = p->RunInOnePass(
            [&](TqvWayPointsList& ways) { (p->*AWayCalc)(ways); }, [&] { return (p->*ABuild)(); });
        if (!tree)
            return QString();
        QStringList numbers;
        for (int decision : p->Decisions().subspan(1))
            numbers << QString::number(decision);
        return numbers.join(QLatin1Char(' '));
    }

    std::unique_ptr<TqvBaseParser> MakeParser(const QString& AText) {
        fScanner = Provider()->CreateScanner();
        fScanner->Init(AText);
        return Provider()->CreateParser(fScanner.get(), Context());
    }

    std::unique_ptr<TqvBaseScanner> fScanner;
};
