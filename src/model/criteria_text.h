#pragma once

#include "model/model_types.h"
#include "platform/data/field_type.h"

#include <QString>

#include <memory>

class TqvBaseSQLContext;
class TqvDatasource;
class TqvMetadataField;
class TastTokenIdentifier;
class TSQLExpressionItem;
class TSQLExpressionOperatorBinary;

// The word the cell parser looks for and the operator text of the LIKE conditions it
// builds.
inline constexpr const char* kqvCriteriaLikeWord = "Like";

// Field kinds that decide how a typed value is read.
bool qvIsStringLikeFieldType(TFieldType AType);

// A floating-point number with a full stop as decimal separator (blanks around it
// allowed). Reads no process-wide setting, so any thread may call it.
bool qvIsNumberText(const QString& AText);
// A date in one of the day-first, month-first or year-first forms with "-", "/" or "."
// between three numbers.
bool qvIsDateText(const QString& AText);
// "[not] in ( ... )", ignoring case.
bool qvIsInListText(const QString& AText);

// Reads the text of a criteria cell into a condition without its left operand. The
// text is read against the row it is typed into: the type of the row's field, the
// datasources of the row's union part (a bare name that one of them has as a field is
// that column) and whether the row's expression is itself a condition.
//
// The parser never fails: text that is no condition becomes a comparison with a
// quoted string literal. Typed text never reaches the SQL unquoted: whatever is not
// parsed as SQL is a string literal, a checked number or a checked date.
class TqvCriteriaTextParser {
public:
    TqvCriteriaTextParser(TqvBaseSQLContext* ASQLContext, const TqvMetadataField* AField,
                          const TqvDatasourcesList& ADatasources, bool ARowIsLogical);

    // What Parse made of a text.
    struct TResult {
        std::unique_ptr<TSQLExpressionItem> Condition;
        // The condition came from the SQL parser: it needs the row's fix-up and may
        // hold sub-queries. Built conditions are stored as they are.
        bool Parsed = false;
    };
    // AValue is the text as typed, not empty when trimmed.
    TResult Parse(const QString& AValue) const;

    bool IsStringField() const;
    bool IsDateOrNoField() const;

    // The builders, each a new condition without left operand.
    std::unique_ptr<TSQLExpressionItem> MakeTextCondition(const QString& AText) const;
    std::unique_ptr<TSQLExpressionItem> MakeColumnCondition(TqvDatasource* ADatasource,
                                                            const QString& AName) const;
    std::unique_ptr<TSQLExpressionItem> MakeNumberCondition(const QString& AText) const;
    std::unique_ptr<TSQLExpressionItem> MakeDateCondition(const QString& AText) const;
    std::unique_ptr<TSQLExpressionItem> MakeLikeCondition(const QString& AText) const;
    std::unique_ptr<TSQLExpressionItem> MakeOperatorCondition(const QString& AOperator,
                                                              const QString& AText) const;
    std::unique_ptr<TSQLExpressionItem> MakeOperatorDateCondition(const QString& AOperator,
                                                                  const QString& AText) const;
    std::unique_ptr<TSQLExpressionItem> MakeInListCondition(const QString& AText) const;

private:
    std::unique_ptr<TSQLExpressionItem> ParseInList(const QString& AText, bool& AParsed) const;
    std::unique_ptr<TSQLExpressionItem> ParseGeneral(const QString& AText, bool& AParsed) const;
    std::unique_ptr<TSQLExpressionItem> ParseCondition(const QString& AText) const;
    std::unique_ptr<TSQLExpressionItem> BuildUnparsed(const QString& AText,
                                                      const QString& AValue) const;
    std::unique_ptr<TSQLExpressionItem> ParseFunctionCall(const QString& AText) const;
    // A = condition with the right operand.
    std::unique_ptr<TSQLExpressionOperatorBinary>
    Comparison(const QString& AOperator, std::unique_ptr<TSQLExpressionItem> ARight) const;
    std::unique_ptr<TSQLExpressionItem> StringValue(const QString& AText) const;
    std::unique_ptr<TSQLExpressionItem> QuotedString(const QString& AText) const;
    std::unique_ptr<TSQLExpressionItem> NumberValue(const QString& AText) const;
    std::unique_ptr<TSQLExpressionItem> DateValue(const QString& AText) const;
    // A one-part, case-insensitive column name that no datasource has as a field: the
    // user meant a string. Answers the name's text, else an empty text.
    QString UnknownBareName(const TSQLExpressionItem* AItem) const;
    bool HasFieldNamed(const TastTokenIdentifier* AName) const;

    TqvBaseSQLContext* fSQLContext;
    const TqvMetadataField* fField;
    TqvDatasourcesList fDatasources;
    bool fRowIsLogical;
};
