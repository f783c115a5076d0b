// The helpers that the Informix grammar's actions call.

#include "dialects/informix/informix_parser.h"

#include "core/sql/context/sql_context.h"

// The scanner delivers the name and its colon as one token, so the last character is cut off:
// "stores:" becomes the name "stores". The position stays that of the token's start.
std::unique_ptr<TastTokenIdentifier> INFORMIXParser::DatabasePrefix(const TqvToken& AToken) {
    return TastTokenIdentifier::Create(fSQLContext, AToken.val.chopped(1), false, AToken.pos);
}

namespace {

// A name read after db: holds the database, an owner's place and the object.
constexpr int kDatabaseAndObject = 2;
// Part indexes count from the last name, which is 0. In db and tab, inserting at 1 therefore puts
// the owner between them.
constexpr int kOwnerIndex = 1;
// db, the owner's place, the name after db: and one member: the owner's place is taken.
constexpr int kOwnerPlaceTaken = 4;
// One member later the same place has moved up by one: col is 0, tab 1, the owner's place 2 and db
// 3.
constexpr int kOwnerPlaceIndex = 2;

// A missing part does not count as empty; only a token with no text, as KeepOwnerPlace inserts,
// does.
bool IsEmptyPart(const TastToken* APart) {
    return APart != nullptr && APart->Token().isEmpty();
}

} // namespace

// Turns db:tab into db, an empty owner, tab. A name of any other length is left as it is.
void INFORMIXParser::KeepOwnerPlace(TSQLQualifiedName& AName) {
    if (AName.Count() == kDatabaseAndObject)
        AName.Insert(kOwnerIndex, TastTokenIdentifier::Create(fSQLContext, QString(), false));
}

std::unique_ptr<TSQLExpressionItem>
INFORMIXParser::DatabaseMember(std::unique_ptr<TSQLExpressionItem> ADatabase,
                               std::unique_ptr<TastTokenIdentifier> AName) {
    std::unique_ptr<TSQLExpressionItem> column = Member(std::move(ADatabase), std::move(AName));
    // The cast relies on ADatabase being a column expression and AName being set: only then does
    // Member return that same column instead of a new field selection.
    KeepOwnerPlace(*static_cast<TSQLExpressionColumn*>(column.get())->Column());
    return column;
}

std::unique_ptr<TSQLExpressionItem>
INFORMIXParser::NewColumn(std::unique_ptr<TastTokenIdentifier> AName) {
    std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(fSQLContext);
    column->AddName(std::move(AName));
    return TSQLExpressionColumn::Create(fSQLContext, std::move(column));
}

std::unique_ptr<TSQLExpressionItem> INFORMIXParser::RowIdColumn() {
    std::unique_ptr<TSQLObjectColumn> column = TSQLObjectColumn::Create(fSQLContext);
    column->InsertKeyword(0, QStringLiteral("RowId"));
    return TSQLExpressionColumn::Create(fSQLContext, std::move(column));
}

std::unique_ptr<TSQLExpressionItem>
INFORMIXParser::CastOperator(std::unique_ptr<TSQLExpressionItem> AValue,
                             std::unique_ptr<TSQLType> AType) {
    std::unique_ptr<TinfSQLCastOperator> cast = TinfSQLCastOperator::Create(fSQLContext);
    cast->SetLExpression(std::move(AValue));
    cast->SetCastToType(std::move(AType));
    return cast;
}

// Extends a column's name in place, or wraps any other value in a field selection. For
// db:owner.tab.col the parts are db, empty, owner, then tab as the fourth. Only the next member,
// col, shows that the name after the colon was an owner, so the empty part is dropped then, giving
// db, owner, tab, col. For db:tab.col no further member comes and the empty owner stays.
std::unique_ptr<TSQLExpressionItem>
INFORMIXParser::Member(std::unique_ptr<TSQLExpressionItem> AValue,
                       std::unique_ptr<TastToken> AMember) {
    if (AMember) {
        if (auto* column = qvAstCast<TSQLExpressionColumn>(AValue.get())) {
            TSQLObjectColumn* name = column->Column();
            // db:owner.tab.col: the name after db: was the owner, whose place it takes.
            if (name->Count() == kOwnerPlaceTaken && IsEmptyPart(name->PartAt(kOwnerPlaceIndex)))
                name->Delete(kOwnerPlaceIndex);
            name->AddName(std::move(AMember));
            return AValue;
        }
    }
    // A null AMember also ends here, even when the value is a column.
    std::unique_ptr<TSQLExpressionFieldSelection> field =
        TSQLExpressionFieldSelection::Create(fSQLContext);
    field->SetLExpression(std::move(AValue));
    field->SetFieldName(std::move(AMember));
    return field;
}

std::unique_ptr<TSQLExpressionItem>
INFORMIXParser::Substring(std::unique_ptr<TSQLExpressionItem> AValue, const QString& AFirst,
                          const QString& ALast) {
    std::unique_ptr<TinfSQLSubstringOperator> substring =
        TinfSQLSubstringOperator::Create(fSQLContext);
    substring->SetLExpression(std::move(AValue));
    substring->First = AFirst;
    substring->Last = ALast;
    return substring;
}

std::unique_ptr<TSQLExpressionItem>
INFORMIXParser::FunctionCall(std::unique_ptr<TSQLQualifiedName> AName, bool ADistinct,
                             std::unique_ptr<TSQLExpressionsList> AParams) {
    // The name has to be tested before it is moved into either node. ADistinct plays a part only
    // on the aggregate path.
    if (!IsAggregateName(AName.get())) {
        std::unique_ptr<TSQLExpressionFunction> function =
            TSQLExpressionFunction::Create(fSQLContext);
        function->SetName(std::move(AName));
        function->SetParams(std::move(AParams));
        return function;
    }
    std::unique_ptr<TSQLExpressionAggregate> aggregate =
        TSQLExpressionAggregate::Create(fSQLContext);
    aggregate->SetName(std::move(AName));
    // Works on the name the node now owns, so it must follow SetName.
    NormalizeAggregateName(aggregate->Name());
    aggregate->SetPrefix(ADistinct ? ppDistinct : ppAll);
    aggregate->SetParams(ArgumentsOfAggregate(std::move(AParams)));
    return aggregate;
}
