#pragma once

#include "kit/dialect_session.h"

#include "core/sql/engine/base_parser.h"
#include "core/sql/engine/base_scanner.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

// The fixture of a dialect's own tests: a context bound to a fresh TProvider.
template <class TProvider>
class TqvDialectTest : public ::testing::Test {
protected:
    TqvBaseSQLContext* Context() { return fSession.Context(); }
    TProvider* Provider() { return static_cast<TProvider*>(fSession.Provider()); }
    // The node's SQL as the context's expression builder writes it.
    QString Sql(TastNode* ANode) { return fSession.Sql(ANode); }
    // The dialect's statement entry on the text, without the context's check that the
    // text starts as a query; null when the text does not parse, with where it failed in
    // AFailure when given.
    std::unique_ptr<TSQLSelectStatement> ParseStatement(const QString& AText,
                                                        QString* AFailure = nullptr) {
        QString failure;
        return fSession.ParseStatement(AText, AFailure != nullptr ? AFailure : &failure);
    }

    // The decisions the text's reading records as a statement, an expression or a FROM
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
    QString IdentifierDecisions(const QString& AText) {
        return DecisionsOf(AText, &TqvBaseParser::ParseIdentifierWayCalc,
                           &TqvBaseParser::ParseIdentifier);
    }

private:
    template <class T>
    QString DecisionsOf(const QString& AText, void (TqvBaseParser::*AWayCalc)(TqvWayPointsList&),
                        std::unique_ptr<T> (TqvBaseParser::*ABuild)()) {
        std::unique_ptr<TqvBaseScanner> scanner = Provider()->CreateScanner();
        scanner->Init(AText);
        std::unique_ptr<TqvBaseParser> parser = Provider()->CreateParser(scanner.get(), Context());
        TqvBaseParser* p = parser.get();
        p->SetRecordDecisions(true);
        const std::unique_ptr<T> tree = p->RunInOnePass(
            [&](TqvWayPointsList& ways) { (p->*AWayCalc)(ways); }, [&] { return (p->*ABuild)(); });
        if (!tree)
            return QString();
        QStringList numbers;
        for (int decision : p->Decisions().subspan(1))
            numbers << QString::number(decision);
        return numbers.join(QLatin1Char(' '));
    }

    TqvDialectSession fSession{std::make_unique<TProvider>()};
};

// The node as the construct class it should be; null when it is another.
template <class T>
T* NodeAs(TastNodeBase* ANode) {
    return dynamic_cast<T*>(ANode);
}
