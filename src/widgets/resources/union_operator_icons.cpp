/*
 * Finds the picture of a union operator in two steps: kOperators turns the text into a TUnionIcon,
 * which indexes the pictures held by gIcons. Loading fills a local array first and then replaces
 * gIcons, so a load that throws keeps the earlier state. Freeing or reloading ends the pointers
 * given out before.
 */
#include "widgets/resources/union_operator_icons.h"

#include "widgets/base/bitmaps.h"

#include <array>
#include <memory>

namespace {

enum TUnionIcon { uiUnion, uiUnionAll, uiExcept, uiExceptAll, uiIntersect, uiIntersectAll };
constexpr int kUnionIconCount = uiIntersectAll + 1;

// Follows the order of TUnionIcon, which indexes both this table and the loaded pictures.
const char* const kResourceNames[kUnionIconCount] = {"QVQB_UNION",     "QVQB_UNIONALL",
                                                     "QVQB_EXCEPT",    "QVQB_EXCEPTALL",
                                                     "QVQB_INTERSECT", "QVQB_INTERSECTALL"};

struct TOperatorIcon {
    const char* Operator;
    TUnionIcon Icon;
};

const TOperatorIcon kOperators[] = {{"UNION", uiUnion},         {"UNION ALL", uiUnionAll},
                                    {"EXCEPT", uiExcept},       {"EXCEPT ALL", uiExceptAll},
                                    {"INTERSECT", uiIntersect}, {"INTERSECT ALL", uiIntersectAll},
                                    {"MINUS", uiExcept}};

using TIcons = std::array<QPixmap, kUnionIconCount>;
std::unique_ptr<TIcons> gIcons;

} // namespace

const QPixmap* GetUnionOperatorIcon(const QString& AUnionOperator) {
    if (!gIcons)
        return nullptr;
    // For example, "minus" becomes "MINUS", finds uiExcept (2) and returns the picture of
    // QVQB_EXCEPT. "UNION  ALL" with two blanks matches no entry.
    const QString key = AUnionOperator.toUpper();
    for (const TOperatorIcon& entry : kOperators)
        if (key == QLatin1String(entry.Operator))
            return &(*gIcons)[entry.Icon];
    return nullptr;
}

void qvLoadUnionOperatorIcons() {
    auto icons = std::make_unique<TIcons>();
    for (int i = 0; i < kUnionIconCount; ++i)
        (*icons)[i] = LoadTransparentBitmap(QLatin1String(kResourceNames[i]));
    gIcons = std::move(icons);
}

void qvFreeUnionOperatorIcons() {
    gIcons.reset();
}
