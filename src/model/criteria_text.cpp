/*
 * Turns the text typed into a criteria cell into a condition node and stores it in a select list
 * row. The cell setter opens an update bracket and hands the text to the parser, which tries one
 * reading after another: number, date, IN list, bare name, SQL condition, and last a condition
 * built by hand from the text's first characters. The order matters, because a text that fits an
 * early reading is not offered to the later ones. Conditions are made without a left operand,
 * which the row's own expression stands for. The Parsed flag travels back with the node and tells
 * the setter whether to fix up the tree and load sub-queries from it.
 */
#include "model/criteria_text.h"

#include "core/foundation/helpers.h"
#include "core/metadata/metadata_field.h"
#include "core/sql/ast/expressions/column.h"
#include "core/sql/ast/expressions/expression_utils.h"
#include "core/sql/ast/expressions/logical.h"
#include "core/sql/ast/expressions/operators.h"
#include "core/sql/ast/expressions/predicates.h"
#include "core/sql/ast/expressions/simple_expressions.h"
#include "core/sql/ast/qualified_name.h"
#include "core/sql/ast/statements/from_sources.h"
#include "core/sql/ast/tokens.h"
#include "core/sql/context/sql_context.h"
#include "core/sql/provider/syntax_provider.h"
#include "model/select_item.h"
#include "model/select_list.h"
#include "model/select_list_datasources.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace {

const QChar kQuote = QLatin1Char('\'');

QString LikeWord() {
    return QString::fromLatin1(kqvCriteriaLikeWord);
}

// "'abc'" loses its quotes (doubled inner quotes halved), "'abc" its first character.
QString UnquoteValue(const QString& AText) {
    // A lone quote both starts and ends with the quote character; the length test keeps it as
    // ordinary text instead of treating it as a complete literal.
    if (AText.size() >= 2 && AText.startsWith(kQuote) && AText.endsWith(kQuote))
        return UnquoteStringLiteral(AText);
    if (AText.size() >= 2 && AText.startsWith(kQuote))
        return AText.mid(1);
    return AText;
}

// The texts that stand for a NULL test, compared with the whole trimmed cell.
QString NullTestText(const QString& AText) {
    // The spacing variants are spelled out because the whole text has to match: "= null" becomes
    // "Is Null", while "=  null" with two spaces is returned as typed.
    static const QStringList isNull = {QStringLiteral("Null"), QStringLiteral("=Null"),
                                       QStringLiteral("= Null")};
    static const QStringList isNotNull = {QStringLiteral("Not Null"), QStringLiteral("<>Null"),
                                          QStringLiteral("<> Null"), QStringLiteral("!=Null"),
                                          QStringLiteral("!= Null")};
    if (isNull.contains(AText, Qt::CaseInsensitive))
        return QStringLiteral("Is Null");
    if (isNotNull.contains(AText, Qt::CaseInsensitive))
        return QStringLiteral("Is Not Null");
    return AText;
}

// Order of the date parts in one accepted pattern.
enum TDateOrder { doDayMonthYear, doMonthDayYear, doYearMonthDay };

// One separator serves the whole date, so a mixed text such as "1/2-2024" fits no pattern.
struct TDatePattern {
    TDateOrder Order;
    char Separator;
};

// Tried in this order: day-first, then month-first, then the ISO form.
constexpr std::array<TDatePattern, 7> kDatePatterns = {{
    {doDayMonthYear, '-'},
    {doDayMonthYear, '/'},
    {doDayMonthYear, '.'},
    {doMonthDayYear, '-'},
    {doMonthDayYear, '/'},
    {doMonthDayYear, '.'},
    {doYearMonthDay, '-'},
}};

// Splits at the separator and wants exactly three short unsigned numbers that form a real calendar
// day. A text with a time fails: in "2024-01-05 10:00" the last part is "05 10:00", longer than
// four characters.
bool IsDateWithPattern(const QString& AText, const TDatePattern& APattern) {
    const QStringList parts = AText.split(QLatin1Char(APattern.Separator));
    if (parts.size() != 3)
        return false;
    std::array<int, 3> numbers{};
    for (int i = 0; i < 3; ++i) {
        // Trimming each part lets "1 / 2 / 2024" pass as a date.
        const QString part = parts[i].trimmed();
        if (part.isEmpty() || part.size() > 4)
            return false;
        bool ok = false;
        numbers[std::size_t(i)] = part.toInt(&ok);
        // toInt accepts a sign, so signs are refused separately; otherwise "1/+2/2024" would count
        // as a date.
        if (!ok || part.startsWith(QLatin1Char('+')) || part.startsWith(QLatin1Char('-')))
            return false;
    }
    int day = 0, month = 0, year = 0;
    switch (APattern.Order) {
    case doDayMonthYear:
        day = numbers[0], month = numbers[1], year = numbers[2];
        break;
    case doMonthDayYear:
        month = numbers[0], day = numbers[1], year = numbers[2];
        break;
    case doYearMonthDay:
        year = numbers[0], month = numbers[1], day = numbers[2];
        break;
    }
    // Two-digit years are read in the current century.
    if (year < 100)
        year += 2000;
    // The calendar check also tells the orders apart: "12/31/2024" fails day-first, as there is no
    // month 31, and passes month-first. "31/02/2024" fails in both.
    return QDate::isValid(year, month, day);
}

// The word must be followed by white space, so "Likewise" does not count as starting with "Like",
// and neither does the word alone. The length test comes first because it keeps the index behind
// the word in range.
bool StartsWithWord(const QString& AText, const QString& AWord) {
    return AText.size() > AWord.size() && AText.startsWith(AWord, Qt::CaseInsensitive) &&
           AText[AWord.size()].isSpace();
}

} // namespace

// For these types a number typed in the cell is written as a string literal, so 5 becomes '5'. A
// type missing here gets a bare number instead.
bool qvIsStringLikeFieldType(TFieldType AType) {
    switch (AType) {
    case ftString:
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString:
    case ftOraClob:
    case ftFixedWideChar:
    case ftWideMemo:
        return true;
    default:
        return false;
    }
}

// Accepts an optional sign, a point at either end and an exponent: "5.", ".5" and "-1e3" are
// numbers, "." and "1,5" are not. Surrounding spaces are allowed, so callers that need the bare
// number trim it themselves.
bool qvIsNumberText(const QString& AText) {
    static const QRegularExpression number(
        QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    return number.match(AText).hasMatch();
}

// Reports that some pattern fits, not which one. "03/04/2024" fits both day-first and month-first,
// and the text is passed on as typed, without being rearranged.
bool qvIsDateText(const QString& AText) {
    const QString text = AText.trimmed();
    for (const TDatePattern& pattern : kDatePatterns)
        if (IsDateWithPattern(text, pattern))
            return true;
    return false;
}

// Tests the outer shape alone: an optional "not", then "in", then text from an opening to a
// closing bracket. "Index (a)" fails because "dex" stands before the bracket. MakeInListCondition
// cuts by position and relies on this shape.
bool qvIsInListText(const QString& AText) {
    QString text = AText.trimmed();
    if (text.size() > 4 && text.startsWith(QStringLiteral("not "), Qt::CaseInsensitive))
        text = text.mid(4).trimmed();
    if (!text.startsWith(QStringLiteral("IN"), Qt::CaseInsensitive))
        return false;
    const QString rest = text.mid(2).trimmed();
    return rest.startsWith(QLatin1Char('(')) && rest.endsWith(QLatin1Char(')'));
}

// ---- the parser ----

TqvCriteriaTextParser::TqvCriteriaTextParser(TqvBaseSQLContext* ASQLContext,
                                             const TqvMetadataField* AField,
                                             const TqvDatasourcesList& ADatasources,
                                             bool ARowIsLogical)
    : fSQLContext(ASQLContext)
    , fField(AField)
    , fDatasources(ADatasources)
    , fRowIsLogical(ARowIsLogical) {}

// Without a field this is false, so a number typed for a calculated expression stays a number.
bool TqvCriteriaTextParser::IsStringField() const {
    return fField && qvIsStringLikeFieldType(fField->FieldType());
}

// A missing field counts as a possible date, since nothing is known that speaks against it.
bool TqvCriteriaTextParser::IsDateOrNoField() const {
    return !fField || IsDateTimeFieldType(fField->FieldType());
}

// Picks the reading of a cell. The trimmed text is used to recognise it, but string conditions are
// built from AValue, so that spaces typed around a string stay in the literal.
TqvCriteriaTextParser::TResult TqvCriteriaTextParser::Parse(const QString& AValue) const {
    const QString text = AValue.trimmed();
    TResult result;
    if (qvIsNumberText(text)) {
        // For a string field " 5 " becomes ' 5 ' with its spaces; for other fields it becomes the
        // number 5.
        result.Condition = IsStringField() ? MakeTextCondition(AValue) : MakeNumberCondition(text);
        return result;
    }
    // This must come before any SQL parsing, because "1-2-2024" is also valid arithmetic. The
    // field test keeps that reading away from fields of other types.
    if (IsDateOrNoField() && qvIsDateText(text)) {
        result.Condition = MakeDateCondition(text);
        return result;
    }
    if (qvIsInListText(text)) {
        result.Condition = ParseInList(text, result.Parsed);
        return result;
    }
    // From here on the flag is set even when the condition ends up built by hand, so the setter
    // runs its fixup and sub-query steps on these results too.
    result.Parsed = true;
    if (fSQLContext->IsValidIdent(text)) {
        // A bare name is a column of the last datasource that has such a field, else a
        // string: it is never read as SQL.
        for (qsizetype i = fDatasources.size() - 1; i >= 0; --i) {
            TSQLFromSource* source = qvDatasourceFromSource(fDatasources[i]);
            TqvMetadataFieldsList* fields = source ? source->FieldsList() : nullptr;
            if (fields && fields->FindFieldByName(text) >= 0) {
                result.Condition = MakeColumnCondition(fDatasources[i], text);
                return result;
            }
        }
        result.Condition = MakeTextCondition(AValue);
        return result;
    }
    // The NULL rewriting is for the SQL parser alone; the fallback below gets the text as typed.
    result.Condition = ParseCondition(NullTestText(text));
    if (!result.Condition)
        result.Condition = BuildUnparsed(text, AValue);
    return result;
}

// Lets the SQL parser read the list first and then adapts its items, so that IN (abc, 5) on a
// string field without a column abc becomes IN ('abc', '5'). A result that is neither a set nor a
// sub-query is dropped, and the list is rebuilt by splitting the text. AParsed reports which way
// was taken.
std::unique_ptr<TSQLExpressionItem> TqvCriteriaTextParser::ParseInList(const QString& AText,
                                                                       bool& AParsed) const {
    std::unique_ptr<TSQLExpressionItem> parsed =
        fSQLContext->ParseLogicalExpression(AText, false, false);
    if (auto* set = qvAstCast<TSQLExpressionInSet>(parsed.get())) {
        TSQLExpressionsList* items = set->SetItems();
        for (int i = 0; items && i < items->Count(); ++i) {
            TSQLExpressionItem* item = items->GetItems(i);
            const QString name = UnknownBareName(item);
            if (!name.isEmpty()) {
                // The item has been replaced at this point, so the loop moves on without looking
                // at the old node again.
                items->SetItems(i, QuotedString(name));
                continue;
            }
            auto* constant = qvAstCast<TSQLExpressionConstant>(item);
            auto* number = constant && constant->Count() == 1
                               ? qvAstCast<TastTokenNumber>(constant->GetItems(0))
                               : nullptr;
            // Just a constant made of a single number token is converted; a calculation inside the
            // list stays as parsed.
            if (number && IsStringField())
                items->SetItems(i, QuotedString(number->Token()));
        }
        AParsed = true;
        return parsed;
    }
    // A sub-query has no list items to adapt and is returned as parsed.
    if (qvAstCast<TSQLExpressionInSubQuery>(parsed.get())) {
        AParsed = true;
        return parsed;
    }
    AParsed = false;
    return MakeInListCondition(AText);
}

// Returns null when the text cannot be parsed, which sends the caller to BuildUnparsed. Otherwise
// a value such as 5 + 1 becomes "= 5 + 1", a full comparison such as a > 5 becomes "= (a > 5)",
// and an open one such as "> 5" is kept.
std::unique_ptr<TSQLExpressionItem>
TqvCriteriaTextParser::ParseCondition(const QString& AText) const {
    std::unique_ptr<TSQLExpressionItem> parsed =
        fSQLContext->ParseLogicalExpression(AText, false, fRowIsLogical);
    if (parsed)
        parsed = SimplifyConditionTree(std::move(parsed));
    if (parsed)
        parsed = ExtractFromBrackets(std::move(parsed));
    if (!parsed)
        return nullptr;
    // This pointer borrows from parsed. The branches below that move the tree away return at once,
    // so it is still valid where the right operand is replaced.
    auto* binary = qvAstCast<TSQLExpressionOperatorBinary>(parsed.get());
    // A value, or a whole comparison typed with both operands, is compared with the
    // row's expression.
    if (!parsed->IsLogical())
        return Comparison(QStringLiteral("="), std::move(parsed));
    // In brackets, so that the comparison keeps its meaning behind the "=".
    if (binary && binary->LExpression())
        return Comparison(QStringLiteral("="),
                          TSQLExpressionBrackets::Create(fSQLContext, std::move(parsed)));
    // Here the left operand is missing, as in "> abc". If no datasource has a field abc, the
    // operand becomes 'abc'. A name deeper in the operand, as in "> abc + 1", is left alone.
    if (binary) {
        const QString name = UnknownBareName(binary->RExpression());
        if (!name.isEmpty())
            binary->SetRExpression(QuotedString(name));
    }
    return parsed;
}

// Last resort for text the SQL parser refused: a leading LIKE word, then a leading comparison
// operator, then a built-in function call, and otherwise the whole value as a string. Each outcome
// is a condition, so the caller gets no null from here.
std::unique_ptr<TSQLExpressionItem>
TqvCriteriaTextParser::BuildUnparsed(const QString& AText, const QString& AValue) const {
    const QString like = LikeWord();
    if (StartsWithWord(AText, like))
        return MakeLikeCondition(AText);
    QStringList operators;
    fSQLContext->SyntaxProvider()->GetComparisonOperators(&operators);
    // Backwards, so that "<>" is tried before "<".
    for (qsizetype i = operators.size() - 1; i >= 0; --i) {
        if (!AText.startsWith(operators[i], Qt::CaseInsensitive))
            continue;
        // The date variant falls back to the general one by itself when the operand is not a date.
        return IsDateOrNoField() ? MakeOperatorDateCondition(operators[i], AText)
                                 : MakeOperatorCondition(operators[i], AText);
    }
    if (std::unique_ptr<TSQLExpressionItem> call = ParseFunctionCall(AText))
        return call;
    return MakeTextCondition(AValue);
}

// The name must touch its bracket: for a function Upper, "upper(x)" is tried and "upper (x)" is
// not. If the whole text does not parse as an expression, the search goes on with the next name,
// and null means that no name led to a call.
std::unique_ptr<TSQLExpressionItem>
TqvCriteriaTextParser::ParseFunctionCall(const QString& AText) const {
    TqvBaseSyntaxProvider* provider = fSQLContext->SyntaxProvider();
    if (provider->IsUniversalExpressions())
        return nullptr;
    auto names = std::make_unique<TSQLQualifiedNamesList>(fSQLContext);
    provider->GetBuiltinFunctionNames(names.get());
    for (int i = 0; i < names->Count(); ++i) {
        const QString name =
            qvNodeSQL(names->GetItems(i), fSQLContext->SQLBuilderExpressionNonQuoted());
        if (!AText.startsWith(name + QLatin1Char('('), Qt::CaseInsensitive))
            continue;
        if (std::unique_ptr<TSQLExpressionItem> call = fSQLContext->ParseExpression(AText))
            return Comparison(QStringLiteral("="), std::move(call));
    }
    return nullptr;
}

// ---- builders ----

std::unique_ptr<TSQLExpressionOperatorBinary>
TqvCriteriaTextParser::Comparison(const QString& AOperator,
                                  std::unique_ptr<TSQLExpressionItem> ARight) const {
    // The left operand is left unset on purpose: the node reads "= 5", and the row's expression is
    // what gets compared.
    std::unique_ptr<TSQLExpressionOperatorBinary> node =
        TSQLExpressionOperatorBinary::Create(fSQLContext, AOperator);
    node->SetRExpression(std::move(ARight));
    return node;
}

// Expects the bare value. Text still in its typed quotes has to go through StringValue, or those
// quotes become part of the value.
std::unique_ptr<TSQLExpressionItem>
TqvCriteriaTextParser::QuotedString(const QString& AText) const {
    std::unique_ptr<TSQLExpressionConstant> constant = TSQLExpressionConstant::Create(fSQLContext);
    constant->AddString(QuoteStringLiteral(AText));
    return constant;
}

// The typed forms abc, 'abc' and 'abc all end up as the same literal, 'abc'.
std::unique_ptr<TSQLExpressionItem> TqvCriteriaTextParser::StringValue(const QString& AText) const {
    return QuotedString(UnquoteValue(AText));
}

std::unique_ptr<TSQLExpressionItem> TqvCriteriaTextParser::NumberValue(const QString& AText) const {
    std::unique_ptr<TSQLExpressionConstant> constant = TSQLExpressionConstant::Create(fSQLContext);
    constant->AddNumber(AText.trimmed());
    return constant;
}

// The text goes to the dialect's date quoting unchecked, so callers must first test it with
// qvIsDateText.
std::unique_ptr<TSQLExpressionItem> TqvCriteriaTextParser::DateValue(const QString& AText) const {
    std::unique_ptr<TSQLExpressionConstant> constant = TSQLExpressionConstant::Create(fSQLContext);
    constant->AddString(fSQLContext->SyntaxProvider()->QuoteDateLiteral(AText));
    return constant;
}

// A percent sign anywhere makes it a pattern: "ab%" becomes LIKE 'ab%', while "ab" becomes = 'ab'.
std::unique_ptr<TSQLExpressionItem>
TqvCriteriaTextParser::MakeTextCondition(const QString& AText) const {
    if (!AText.contains(QLatin1Char('%')))
        return Comparison(QStringLiteral("="), StringValue(AText));
    std::unique_ptr<TSQLExpressionLikeTemplate> like =
        TSQLExpressionLikeTemplate::Create(fSQLContext);
    like->SetLikeOperator(LikeWord());
    // A pattern typed in quotes is read as a literal and written again, so quotes
    // inside it cannot end the literal early.
    const bool quoted = AText.size() >= 2 && AText.startsWith(kQuote) && AText.endsWith(kQuote);
    like->SetLike(QuotedString(quoted ? UnquoteStringLiteral(AText) : AText));
    return like;
}

std::unique_ptr<TSQLExpressionItem>
TqvCriteriaTextParser::MakeColumnCondition(TqvDatasource* ADatasource, const QString& AName) const {
    std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(fSQLContext);
    column->AddName(AName);
    // Binding the column to its datasource settles which one is meant when several have a field of
    // this name.
    column->SetDatasource(qvDatasourceFromSource(ADatasource));
    return Comparison(QStringLiteral("="),
                      TSQLExpressionColumn::Create(fSQLContext, std::move(column)));
}

std::unique_ptr<TSQLExpressionItem>
TqvCriteriaTextParser::MakeNumberCondition(const QString& AText) const {
    return Comparison(QStringLiteral("="), NumberValue(AText));
}

std::unique_ptr<TSQLExpressionItem>
TqvCriteriaTextParser::MakeDateCondition(const QString& AText) const {
    return Comparison(QStringLiteral("="), DateValue(AText.trimmed()));
}

std::unique_ptr<TSQLExpressionItem>
TqvCriteriaTextParser::MakeLikeCondition(const QString& AText) const {
    std::unique_ptr<TSQLExpressionLikeTemplate> like =
        TSQLExpressionLikeTemplate::Create(fSQLContext);
    like->SetLikeOperator(LikeWord());
    // Cuts by length, so the text must start with the LIKE word, as BuildUnparsed has checked.
    // Both Like a% and Like 'a%' give the pattern 'a%'.
    like->SetLike(StringValue(AText.trimmed().mid(LikeWord().size()).trimmed()));
    return like;
}

// AText must start with AOperator, which is cut off by length: "> 10" compares with the number 10
// and ">= abc" with 'abc'. An operator with nothing behind it compares with an empty string.
std::unique_ptr<TSQLExpressionItem>
TqvCriteriaTextParser::MakeOperatorCondition(const QString& AOperator, const QString& AText) const {
    const QString value = AText.trimmed().mid(AOperator.size()).trimmed();
    return Comparison(AOperator, qvIsNumberText(value) ? NumberValue(value) : StringValue(value));
}

std::unique_ptr<TSQLExpressionItem>
TqvCriteriaTextParser::MakeOperatorDateCondition(const QString& AOperator,
                                                 const QString& AText) const {
    // Quotes are removed before the date test, so > '01/02/2024' and > 01/02/2024 both give a date
    // literal.
    const QString value = UnquoteValue(AText.trimmed().mid(AOperator.size()).trimmed());
    // Only a checked date goes into a dialect's date literal; other text is compared
    // as a value.
    if (!qvIsDateText(value))
        return MakeOperatorCondition(AOperator, AText);
    return Comparison(AOperator, DateValue(value));
}

// Takes the list apart by position. "not in (1, 2)" sets the NOT flag, loses "not" and then "in",
// which leaves "(1, 2)", and without its brackets the items are "1, 2".
std::unique_ptr<TSQLExpressionItem>
TqvCriteriaTextParser::MakeInListCondition(const QString& AText) const {
    QString text = AText.trimmed();
    std::unique_ptr<TSQLExpressionInSet> set = TSQLExpressionInSet::Create(fSQLContext);
    if (text.size() > 4 && text.startsWith(QStringLiteral("not "), Qt::CaseInsensitive)) {
        set->SetHaveNot(true);
        text = text.mid(4).trimmed();
    }
    text = text.mid(2).trimmed();
    text = text.mid(1, text.size() - 2);
    std::unique_ptr<TSQLExpressionsList> items = TSQLExpressionsList::Create(fSQLContext);
    // Splitting an empty text yields one empty part, so without this test "in ()" would hold an
    // empty string instead of no items.
    if (!text.trimmed().isEmpty()) {
        for (const QString& part : text.split(QLatin1Char(','))) {
            const QString value = part.trimmed();
            // The order decides the literal: 5 is a number unless the field is a string, and then
            // it falls through to '5'. Dates are tried before strings, and typed quotes are
            // removed before new ones are added.
            if (!IsStringField() && qvIsNumberText(value))
                items->Add(NumberValue(value));
            else if (IsDateOrNoField() && qvIsDateText(value))
                items->Add(DateValue(value));
            else if (value.size() >= 2 && value.startsWith(kQuote) && value.endsWith(kQuote))
                items->Add(QuotedString(UnquoteStringLiteral(value)));
            else
                items->Add(QuotedString(value));
        }
    }
    set->SetSetItems(std::move(items));
    return set;
}

// ---- names ----

bool TqvCriteriaTextParser::HasFieldNamed(const TastTokenIdentifier* AName) const {
    for (TqvDatasource* datasource : fDatasources) {
        TSQLFromSource* source = qvDatasourceFromSource(datasource);
        TqvMetadataFieldsList* fields = source ? source->FieldsList() : nullptr;
        if (fields && fields->FindFieldByName(AName) >= 0)
            return true;
    }
    return false;
}

// Gives the name of an item that is probably an unquoted string: a single-part column name that is
// not case sensitive and matches no field of the datasources. An empty result tells the caller to
// leave the item as it is, which covers a.b and names that do exist.
QString TqvCriteriaTextParser::UnknownBareName(const TSQLExpressionItem* AItem) const {
    const auto* column = qvAstCast<TSQLExpressionColumn>(AItem);
    const TSQLObjectColumn* name = column ? column->Column() : nullptr;
    if (!name || name->Count() != 1)
        return QString();
    const auto* identifier = qvAstCast<TastTokenIdentifier>(name->GetItems(0));
    if (!identifier || identifier->CaseSensitive() || HasFieldNamed(identifier))
        return QString();
    return identifier->Token();
}

// ---- the row's cell setter ----

void TqvSelectItem::SetConditionString(int AIndex, const QString& AValue) {
    // While the list is being loaded the call has no effect; not even the log entry is written.
    if (fSelectList->IsListLoading())
        return;
    LogEdit(QStringLiteral("SetConditionString: AIndex = %d, AValue = \"%s\""), {AIndex, AValue});
    // Opened before the first change, so that storing the condition, setting its type and trimming
    // are announced together when this scope closes.
    TqvModelUpdateScope update(this, QStringLiteral("SetConditionString"));
    if (AValue.trimmed().isEmpty()) {
        SetCondition(AIndex, nullptr);
    } else {
        // The datasources come from the row's own union part, so a bare name is looked up just
        // among the sources this row can refer to.
        const TqvCriteriaTextParser parser(SQLContext(), ExpressionField(),
                                           qvUnionSubQueryDatasources(fSelectList->UnionSubQuery()),
                                           IsLogicalExpression());
        TqvCriteriaTextParser::TResult result = parser.Parse(AValue);
        if (!result.Parsed) {
            SetCondition(AIndex, std::move(result.Condition));
        } else if (qvAstCast<TSQLExpressionInSubQuery>(result.Condition.get())) {
            // The pointer is taken before ownership moves to SetCondition and is used afterwards,
            // so SetCondition must keep this node alive.
            TSQLExpressionItem* condition = result.Condition.get();
            SetCondition(AIndex, std::move(result.Condition));
            LoadSubQueriesFromAST(condition);
        } else {
            TSQLExpressionItem* condition = result.Condition.get();
            FixupExpression(condition);
            // This has to happen before the condition is handed over. With the row's own
            // expression as the operand to remove, a typed comparison gets the same open form as
            // the ones Comparison builds.
            if (TSQLExpressionItem* expression = ExpressionItem())
                condition->RemoveLExpression(expression);
            SetCondition(AIndex, std::move(result.Condition));
            LoadSubQueriesFromAST(condition);
        }
    }
    // A type chosen earlier is kept. Otherwise grouped and aggregated rows get HAVING, because
    // WHERE is applied before the groups and their aggregates exist.
    if (fConditionsType == ctNone)
        SetConditionsType(fGrouping || astAggregate ? ctHaving : ctWhere);
    TrimConditions();
    // Still inside the bracket, so this marks the row and its update chain as changed; the
    // announcement follows when the scope ends.
    NotifySQLUpdated();
}
