/*
 * Checks the conversion, text and cloning helpers on small inputs with known results. Rules with
 * many cases are tables looped over, with the input streamed into the failure message so that a
 * broken row names itself. The cloning tests use a connection object whose setter counts connects,
 * which tells a clone that merely copied values from one that really connected. The moc output is
 * included at the end because a Q_OBJECT class is declared in this source file.
 */
#include "core/foundation/helpers.h"
#include "platform/runtime/exceptions.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

// A connection component whose Connected setter would really connect.
class THelperConnection : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ConnectionString MEMBER fConnectionString)
    Q_PROPERTY(bool LoginPrompt MEMBER fLoginPrompt)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)
    Q_PROPERTY(int Timeout MEMBER fTimeout)

public:
    // Q_INVOKABLE publishes the constructor in the meta-object, so code holding just a QObject
    // pointer can create another object of this class through QMetaObject::newInstance.
    Q_INVOKABLE explicit THelperConnection(QObject* Owner = nullptr)
        : QObject(Owner) {}

    bool Connected() const { return fConnected; }
    // Counts each assignment of true, even when already connected; assigning false is not counted.
    void SetConnected(bool Value) {
        if (Value)
            ++fConnects;
        fConnected = Value;
    }

    QString fConnectionString;
    bool fLoginPrompt = false;
    bool fConnected = false;
    // As the default is not zero, a source set to 0 shows whether the value was copied: a skipped
    // property would leave 15 in the clone.
    int fTimeout = 15;
    // Not a property, so copying properties cannot carry it over; the count in a clone comes from
    // its own setter.
    int fConnects = 0;
};

namespace {

TEST(Helpers, ClassifiesCharactersByUnicode) {
    EXPECT_TRUE(CharIsLetter(QChar(u'\u00e9')));
    EXPECT_FALSE(CharIsLetter(QLatin1Char('1')));
    EXPECT_TRUE(CharIsUpper(QChar(u'\u00c9')));
    EXPECT_FALSE(CharIsUpper(QLatin1Char('a')));
    EXPECT_TRUE(CharIsDigit(QChar(u'\u0663')));  // Arabic-Indic three
    EXPECT_FALSE(CharIsDigit(QChar(u'\u00bd'))); // a fraction is a number, not a digit
    EXPECT_TRUE(CharIsLetterOrDigit(QLatin1Char('7')));
    EXPECT_FALSE(CharIsLetterOrDigit(QLatin1Char('_')));
}

// Text must be a number as a whole: "4x" gives the default 5, not 4. A list raises, so the default
// does not hide that mistake.
TEST(Helpers, VariantToIntDefFallsBackOnlyForNullAndBadText) {
    EXPECT_EQ(VariantToIntDef(QVariant(), 5), 5);
    EXPECT_EQ(VariantToIntDef(QVariant::fromValue(nullptr), 5), 5);
    EXPECT_EQ(VariantToIntDef(QStringLiteral("42"), 5), 42);
    EXPECT_EQ(VariantToIntDef(QStringLiteral("4x"), 5), 5);
    EXPECT_EQ(VariantToIntDef(QByteArray("-3"), 5), -3);
    EXPECT_EQ(VariantToIntDef(qint64(9), 5), 9);
    EXPECT_THROW(VariantToIntDef(QVariantList{1}, 5), EqvConvertError);
}

// Text may hold an ordinal or a type name in any case. Ordinals outside the range, such as 99 or
// -7, and unknown names give ftUnknown instead of an error.
TEST(Helpers, VariantToFieldTypeReadsOrdinalsAndTypeNames) {
    const struct {
        QVariant value;
        TFieldType type;
    } cases[] = {
        {QVariant(), ftUnknown},
        {QStringLiteral("3"), ftInteger},
        {QStringLiteral("int64"), ftLargeint},
        {QStringLiteral("INT64"), ftLargeint},
        {QStringLiteral("Xml"), ftUnknown},
        {QStringLiteral("-1"), ftUnknown},
        {QStringLiteral("99"), ftUnknown},
        {24, ftWideString},
        {-7, ftUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VariantToFieldType(c.value), c.type) << c.value.toString().toStdString();
}

// The two mappings are independent: the name "Object" gives ftUnknown while JDBC code 2000 gives
// ftObject. An unlisted code such as 1234 also gives ftUnknown.
TEST(Helpers, MapsTypeNamesAndJdbcCodes) {
    EXPECT_EQ(FieldTypeFromDbTypeName(QStringLiteral("AnsiStringFixedLength")), ftFixedChar);
    EXPECT_EQ(FieldTypeFromDbTypeName(QStringLiteral("binary")), ftBlob);
    EXPECT_EQ(FieldTypeFromDbTypeName(QStringLiteral("String")), ftWideString);
    EXPECT_EQ(FieldTypeFromDbTypeName(QStringLiteral("Object")), ftUnknown);
    const std::pair<int, TFieldType> jdbc[] = {
        {12, ftString},    {8, ftFloat},        {3, ftBCD},         {4, ftInteger},
        {16, ftBoolean},   {93, ftTimeStamp},   {2000, ftObject},   {2003, ftArray},
        {2011, ftOraClob}, {2006, ftReference}, {-9, ftWideString}, {-6, ftByte},
        {-5, ftLargeint},  {-3, ftVarBytes},    {-2, ftBytes},      {1234, ftUnknown},
    };
    for (const auto& [code, type] : jdbc)
        EXPECT_EQ(FieldTypeFromJdbcType(code), type) << code;
}

TEST(Helpers, DisplaysFieldTypeNames) {
    EXPECT_EQ(FieldTypeDisplayName(ftUnknown), QString());
    EXPECT_EQ(FieldTypeDisplayName(ftString), QStringLiteral("String"));
    EXPECT_EQ(FieldTypeDisplayName(ftADT), QStringLiteral("ATD"));
    EXPECT_EQ(FieldTypeDisplayName(ftOraBlob), QStringLiteral("Clob"));
    EXPECT_EQ(FieldTypeDisplayName(ftOraClob), QStringLiteral("Clob"));
    EXPECT_EQ(FieldTypeDisplayName(ftFMTBcd), QStringLiteral("FmtBcd"));
    EXPECT_EQ(FieldTypeDisplayName(ftFixedWideChar), QString());
    // A value outside the enumeration must not index past a name table; the answer is an empty
    // string, which Qt compares equal to QString().
    EXPECT_EQ(FieldTypeDisplayName(TFieldType(-1)), QString());
}

// Values are compared after conversion, so the text "1" matches the integer 1. A second argument
// that is no list acts as a list of one; a list as the value sought is a caller error.
TEST(Helpers, VariantInArrayComparesAcrossTypes) {
    const QVariant list = QVariantList{1, QStringLiteral("b"), 2.5};
    EXPECT_TRUE(VariantInArray(QStringLiteral("1"), list));
    EXPECT_TRUE(VariantInArray(QStringLiteral("b"), list));
    EXPECT_TRUE(VariantInArray(2.5, list));
    EXPECT_FALSE(VariantInArray(QStringLiteral("c"), list));
    EXPECT_FALSE(VariantInArray(1, QVariantList{}));
    EXPECT_TRUE(VariantInArray(7, QStringLiteral("7")));
    EXPECT_THROW(VariantInArray(list, list), EqvAssertionFailed);
}

TEST(Helpers, ClonesEveryStoredProperty) {
    QObject owner;
    THelperConnection source;
    source.setObjectName(QStringLiteral("Conn"));
    source.fConnectionString = QStringLiteral("Driver=SQLite3");
    source.fTimeout = 0;
    // Declared after owner, so it is destroyed first and takes itself off the owner's child list;
    // otherwise the clone would be deleted twice.
    std::unique_ptr<QObject> clone(CloneComponent(&source, &owner));
    auto* copy = qobject_cast<THelperConnection*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), &owner);
    EXPECT_EQ(copy->objectName(), QStringLiteral("Conn"));
    EXPECT_EQ(copy->fConnectionString, source.fConnectionString);
    EXPECT_EQ(copy->fTimeout, 0);
}

TEST(Helpers, ClonesConnectionsDisconnectedAndWithoutLoginPrompt) {
    THelperConnection source;
    source.fConnectionString = QStringLiteral("Driver=SQLite3");
    source.fTimeout = 3;
    source.fLoginPrompt = true;
    source.SetConnected(true);

    std::unique_ptr<QObject> plain(CloneComponent(&source, nullptr));
    // This is the clone's own count: copying Connected=true ran its setter once, which in a real
    // component would open a connection.
    EXPECT_EQ(static_cast<THelperConnection*>(plain.get())->fConnects, 1);
    EXPECT_TRUE(static_cast<THelperConnection*>(plain.get())->fLoginPrompt);

    std::unique_ptr<QObject> clone(CloneComponentDisconnected(&source, nullptr));
    auto* copy = static_cast<THelperConnection*>(clone.get());
    EXPECT_EQ(copy->fConnects, 0);
    EXPECT_FALSE(copy->Connected());
    EXPECT_FALSE(copy->fLoginPrompt);
    EXPECT_EQ(copy->fConnectionString, source.fConnectionString);
    EXPECT_EQ(copy->fTimeout, 3);
    EXPECT_TRUE(source.Connected());
}

TEST(Helpers, QuotesAndUnquotesStringLiterals) {
    EXPECT_EQ(QuoteStringLiteral(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    EXPECT_EQ(QuoteStringLiteral(QString()), QStringLiteral("''"));
    // Outer quotes go only when both are there, then doubled quotes collapse: 'a''' loses its
    // ends, leaving a'' and then a'. A lone quote inside stays, and a single quote character is
    // not a pair.
    const std::pair<const char*, const char*> unquote[] = {
        {"'O''Neil'", "O'Neil"}, {"'", "'"},     {"''", ""},       {"'a'b'", "a'b"},
        {"'a'''", "a'"},         {"abc", "abc"}, {"'abc", "'abc"},
    };
    for (const auto& [quoted, plain] : unquote)
        EXPECT_EQ(UnquoteStringLiteral(QString::fromUtf8(quoted)), QString::fromUtf8(plain))
            << quoted;
}

// The prefix or suffix comes first and the text second, so "selects" fails against the shorter
// "select". Case is ignored beyond ASCII too.
TEST(Helpers, TestsPrefixesAndSuffixesIgnoringCase) {
    EXPECT_TRUE(TextStartsWith(QString(), QStringLiteral("abc")));
    EXPECT_TRUE(TextStartsWith(QStringLiteral("SEL"), QStringLiteral("select")));
    EXPECT_FALSE(TextStartsWith(QStringLiteral("selects"), QStringLiteral("select")));
    EXPECT_TRUE(TextEndsWith(QString(), QString()));
    EXPECT_TRUE(TextEndsWith(QStringLiteral("\u00c9T\u00c9"), QStringLiteral("\u00e9t\u00e9")));
    EXPECT_FALSE(TextEndsWith(QStringLiteral("xabc"), QStringLiteral("abc")));
}

TEST(Helpers, ReplacesFirstOrAllOccurrences) {
    const QString text = QStringLiteral("a-A-a");
    EXPECT_EQ(ReplaceWideText(text, QStringLiteral("a"), QStringLiteral("bb"), {}),
              QStringLiteral("bb-A-a"));
    EXPECT_EQ(ReplaceWideText(text, QStringLiteral("a"), QStringLiteral("bb"), rfReplaceAll),
              QStringLiteral("bb-A-bb"));
    EXPECT_EQ(ReplaceWideText(text, QStringLiteral("A"), QStringLiteral("b"),
                              rfReplaceAll | rfIgnoreCase),
              QStringLiteral("b-b-b"));
    // The replacement contains the pattern, so the search has to go on after the inserted text;
    // searching it again would never end.
    EXPECT_EQ(ReplaceWideText(text, QStringLiteral("a"), QStringLiteral("aa"), rfReplaceAll),
              QStringLiteral("aa-A-aa"));
    EXPECT_EQ(ReplaceWideText(text, QString(), QStringLiteral("x"), rfReplaceAll), text);
}

} // namespace

#include "helpers_test.moc"
