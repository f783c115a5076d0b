/*
 * Checks the owning dictionaries, the string builder, the character buffer, the integer list and
 * two small helper groups with GoogleTest. Ownership is made visible by heap objects that write
 * their name to a shared list as they are destroyed. The dictionary tests act, then read and empty
 * that list, so an expectation covers only what died since the previous read. The remaining tests
 * compare returned text, counts, capacities and exceptions directly.
 */
#include "core/foundation/dictionaries.h"
#include "core/foundation/integer_list.h"
#include "core/foundation/string_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// An object that records its own destruction by name.
class Tracked : public TqvObject {
public:
    // The list is borrowed and written to from the destructor, so it must outlive the object.
    Tracked(QString name, QStringList* freed)
        : fName(std::move(name))
        , fFreed(freed) {}
    ~Tracked() override { fFreed->append(fName); }

private:
    QString fName;
    QStringList* fFreed;
};

// Because the list is a fixture member, it still exists when dictionaries local to a test body are
// destroyed and free their contents.
class DictionaryTest : public ::testing::Test {
protected:
    Tracked* Make(const QString& name) { return new Tracked(name, &freed); }
    // Hands over the recorded names and leaves the list empty for the next step. Sorting keeps
    // expectations independent of whether a key or its value is destroyed first.
    QStringList TakeFreed() {
        QStringList result = std::exchange(freed, {});
        result.sort();
        return result;
    }
    QStringList freed;
};

TEST_F(DictionaryTest, OwnedEntriesAreFreedWhenTheyLeaveButNotWhenExtracted) {
    Tracked* k1 = Make("k1");
    Tracked* k2 = Make("k2");
    Tracked* k3 = Make("k3");
    Tracked* v3 = Make("v3");
    Tracked* kept = Make("v2");
    {
        // The first flag makes the dictionary own its keys, the second its values.
        TqvDictionary<Tracked, Tracked> dictionary(true, true);
        dictionary.Add(k1, Make("v1"));
        dictionary.Add(k2, kept);
        dictionary.Add(k3, v3);
        EXPECT_EQ(dictionary.TryGet(k2), kept);

        // The key is the same pointer already stored, so only the replaced value may die; freeing
        // the key here would leave the entry dangling.
        dictionary.AddOrSetValue(k1, Make("v1b"));
        EXPECT_EQ(TakeFreed(), QStringList{"v1"});
        dictionary.AddOrSetValue(k3, v3); // same value again: nothing freed
        EXPECT_EQ(TakeFreed(), QStringList{});

        // Extraction passes ownership of both objects to the caller, hence the two manual deletes
        // below.
        const auto [key, value] = dictionary.ExtractPair(k2);
        EXPECT_EQ(key, k2);
        EXPECT_EQ(value, kept);
        EXPECT_TRUE(freed.isEmpty());
        delete k2;
        delete kept;
        // Discards the names from the manual deletes so that the next check sees only what Remove
        // frees.
        TakeFreed();

        dictionary.Remove(k3);
        EXPECT_EQ(TakeFreed(), (QStringList{"k3", "v3"}));
        EXPECT_EQ(dictionary.Count(), 1);
    }
    // Leaving the inner block destroys the dictionary, which frees the one pair still in it.
    EXPECT_EQ(TakeFreed(), (QStringList{"k1", "v1b"}));
}

TEST_F(DictionaryTest, ClearFreesOwnedValuesOnlyAndKeepsTheDictionaryUsable) {
    Tracked* key = Make("key");
    TqvDictionary<Tracked, Tracked> dictionary(false, true);
    dictionary.Add(key, Make("value"));
    dictionary.Clear();
    EXPECT_EQ(TakeFreed(), QStringList{"value"});
    EXPECT_EQ(dictionary.Count(), 0);
    // The key was not owned, so it survived Clear and can be added again. With a null value,
    // ContainsKey is needed to tell the entry from a missing one.
    dictionary.Add(key, nullptr);
    EXPECT_TRUE(dictionary.ContainsKey(key));
    delete key;
}

TEST_F(DictionaryTest, LookupsOfMissingKeys) {
    // These live on the stack, so the dictionary must not own them.
    TqvObject present, missing, value;
    TqvDictionary<> dictionary;
    dictionary.Add(&present, &value);
    EXPECT_EQ(dictionary.TryGet(&missing), nullptr);
    // Starts non-null to prove that a failed lookup overwrites the output with null.
    TqvObject* found = &value;
    EXPECT_FALSE(dictionary.TryGetValue(&missing, found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(dictionary.TryGetValue(&present, found));
    EXPECT_EQ(found, &value);
    EXPECT_EQ(dictionary.GetItem(&present), &value);
    EXPECT_THROW(dictionary.GetItem(&missing), EqvListError);
    // A duplicate key is refused and the entry stays as it was.
    EXPECT_THROW(dictionary.Add(&present, nullptr), EqvListError);
    EXPECT_EQ(dictionary.TryGet(&present), &value);
    EXPECT_EQ(dictionary.ExtractPair(&missing).second, nullptr);
    EXPECT_EQ(dictionary.KeysList(), QList<TqvObject*>{&present});
}

TEST_F(DictionaryTest, WideStringKeysAreCaseSensitiveAndValuesOwned) {
    {
        TqvWideStringDictionary<Tracked> dictionary(true);
        dictionary.Add("Name", Make("upper"));
        dictionary.Add("name", Make("lower"));
        dictionary.AddOrSetValue("failed", nullptr); // a null value is allowed
        EXPECT_EQ(dictionary.Count(), 3);
        EXPECT_EQ(dictionary.TryGet("NAME"), nullptr);
        EXPECT_NE(dictionary.TryGet("Name"), dictionary.TryGet("name"));

        QStringList keys = dictionary.KeysList();
        // Enumeration order is not relied on. Sorting compares character codes, which puts "N"
        // before "f" and "n".
        keys.sort();
        EXPECT_EQ(keys, (QStringList{"Name", "failed", "name"}));
        int enumerated = 0;
        for (auto [key, value] : dictionary)
            enumerated += dictionary.TryGet(key) == value ? 1 : 0;
        EXPECT_EQ(enumerated, 3);

        dictionary.Remove("Name");
        EXPECT_EQ(TakeFreed(), QStringList{"upper"});
    }
    // The null value of "failed" leaves no trace when the dictionary goes away.
    EXPECT_EQ(TakeFreed(), QStringList{"lower"});
}

TEST(StringBuilder, EmptyPiecesAreIgnored) {
    TqvSimpleStringBuilder builder;
    builder.Append("").Append(QString());
    EXPECT_EQ(builder.ToWideString(), QString());
    EXPECT_EQ(builder.GetLength(), 0);
    // No piece array is allocated until something non-empty arrives.
    EXPECT_EQ(builder.Capacity(), 0);
    builder.AppendLine("");
    EXPECT_EQ(builder.ToWideString(), "\r\n");
    EXPECT_EQ(builder.Count(), 1);
}

TEST(StringBuilder, JoinsAnyNumberOfPieces) {
    const QStringList pieces{"select", " a", " from", " t", ""};
    // The last round, n = 5, adds the empty piece, so text and length must match those of n = 4:
    // "select a from t", 15 characters.
    for (int n = 0; n <= pieces.size(); ++n) {
        TqvSimpleStringBuilder builder;
        QString expected;
        for (int i = 0; i < n; ++i) {
            builder.Append(pieces[i]);
            expected += pieces[i];
        }
        EXPECT_EQ(builder.ToWideString(), expected) << n;
        EXPECT_EQ(builder.GetLength(), expected.size()) << n;
    }
    TqvSimpleStringBuilder builder;
    builder.AppendLine("a").Append("b");
    EXPECT_EQ(builder.ToWideString(), "a\r\nb");
}

TEST(StringBuilder, PieceArrayGrowsToOneHundredThenThreeHundredAndClearKeepsIt) {
    TqvSimpleStringBuilder builder;
    builder.Append("x");
    EXPECT_EQ(builder.Capacity(), 100);
    // Capacity counts pieces, not characters. One piece is already in, so 99 more fill the 100
    // slots exactly and the 101st forces growth.
    for (int i = 1; i < 100; ++i)
        builder.Append("x");
    EXPECT_EQ(builder.Capacity(), 100);
    builder.Append("y");
    EXPECT_EQ(builder.Capacity(), 300);
    EXPECT_EQ(builder.ToWideString(), QString(100, 'x') + "y");

    builder.Clear();
    EXPECT_EQ(builder.Count(), 0);
    EXPECT_EQ(builder.GetLength(), 0);
    EXPECT_EQ(builder.Capacity(), 300);
    EXPECT_EQ(builder.ToWideString(), QString());
    builder.Append("z");
    EXPECT_EQ(builder.ToWideString(), "z");
}

TEST(CharBuffer, HoldsSixtyFourCharactersThenDoublesAndClearShrinksBack) {
    TqvSimpleCharBuffer buffer;
    EXPECT_EQ(buffer.Capacity(), 64);
    QString expected;
    for (int i = 0; i < 64; ++i) {
        // Varied letters, wrapping to 'a' after 'z', would expose characters lost or misplaced
        // during growth.
        const QChar ch(u'a' + i % 26);
        buffer.Append(ch);
        expected += ch;
    }
    EXPECT_EQ(buffer.Capacity(), 64);
    buffer.Append(QChar(u'!'));
    EXPECT_EQ(buffer.Capacity(), 128);
    EXPECT_EQ(buffer.Count(), 65);
    EXPECT_EQ(buffer.ToWideString(), expected + "!");
    EXPECT_EQ(buffer.ToWideString(), expected + "!"); // the buffer keeps its text

    // Unlike the string builder, this buffer gives up its grown capacity on Clear.
    buffer.Clear();
    EXPECT_EQ(buffer.Capacity(), 64);
    EXPECT_EQ(buffer.Count(), 0);
    EXPECT_EQ(buffer.ToWideString(), QString());
}

TEST(CharBuffer, AppendsWholeStringsAndGrowsByDoubling) {
    TqvSimpleCharBuffer buffer;
    buffer.Append("").Append(QChar(u'\'')).Append("it's").Append(QChar(u'\''));
    EXPECT_EQ(buffer.ToWideString(), "'it's'");
    buffer.Clear();
    // 2 + 200 = 202 characters, so a single Append has to double twice, 64 to 128 to 256.
    const QString longText(200, u'q');
    buffer.Append("ab").Append(longText);
    EXPECT_EQ(buffer.Capacity(), 256);
    EXPECT_EQ(buffer.ToWideString(), "ab" + longText);
}

TEST(IntegerList, AddGetPutSortAndIndexErrors) {
    TqvIntegerList list;
    EXPECT_EQ(list.Add(3), 0);
    EXPECT_EQ(list.Add(-1), 1);
    EXPECT_EQ(list.Add(7), 2);
    // The list is now 3, -1, 2, which sorts to -1, 2, 3.
    list.Put(2, 2);
    EXPECT_EQ(list.Get(2), 2);
    list.Sort();
    EXPECT_EQ(list.ToArray(), (TqvIntegerArray{-1, 2, 3}));
    // The nearest invalid indexes on either side of 0..2. Put at index 3 must throw rather than
    // extend the list, as the final count confirms.
    for (int bad : {-1, 3}) {
        EXPECT_THROW(list.Get(bad), EqvListError);
        EXPECT_THROW(list.Put(bad, 0), EqvListError);
    }
    EXPECT_EQ(list.Count(), 3);
}

TEST(IntegerRoutines, MembershipAndCopies) {
    const TqvIntegerArray kinds = IntegerArrayOf({5, 9, -2});
    EXPECT_EQ(kinds, (TqvIntegerArray{5, 9, -2}));
    EXPECT_TRUE(IntegerInArray(-2, kinds));
    EXPECT_FALSE(IntegerInArray(4, kinds));
    EXPECT_TRUE(IntegerInArray(9, {1, 9}));
    EXPECT_FALSE(IntegerInArray(0, {}));
    EXPECT_TRUE(IntegerArrayOf({}).isEmpty());
}

TEST(FreeAndNilObject, FreesThenClearsAndIgnoresNull) {
    QStringList freed;
    Tracked* object = new Tracked("o", &freed);
    FreeAndNilObject(object);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(freed, QStringList{"o"});
    // The variable was set to null by the first call, so repeating it must not destroy the object
    // twice.
    FreeAndNilObject(object);
    EXPECT_EQ(freed.size(), 1);
}

} // namespace
