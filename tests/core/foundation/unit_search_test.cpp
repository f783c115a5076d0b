#include "core/foundation/unit_search.h"

#include <QString>

#include <gtest/gtest.h>

// Every length up to a few words, with the unit at each place and nowhere; units that
// differ from it in one bit or share its low or high byte are no match.
TEST(UnitSearchTest, FindsTheUnitAtEveryPlaceOfEveryLength) {
    const char16_t unit = u'_';
    for (const char16_t other : {u'a', u'^', u'\u015F', u'\u5F00', u'\u005E', u'\uFFFF'}) {
        for (qsizetype length = 0; length <= 13; ++length) {
            const QString without(length, QChar(other));
            EXPECT_FALSE(qvHoldsUnit(without, unit)) << length << " " << int(other);
            for (qsizetype at = 0; at < length; ++at) {
                QString with = without;
                with[at] = QChar(unit);
                EXPECT_TRUE(qvHoldsUnit(with, unit)) << length << " at " << at;
            }
        }
    }
    // The view's own units only, not those of the string around it.
    const QString text = QStringLiteral("ab_cdefgh_");
    EXPECT_FALSE(qvHoldsUnit(QStringView(text).sliced(3, 6), unit));
    EXPECT_TRUE(qvHoldsUnit(QStringView(text).sliced(3, 7), unit));
    EXPECT_TRUE(qvHoldsUnit(QStringView(text).first(3), unit));
}
