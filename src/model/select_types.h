#pragma once

#include <initializer_list>

// The clause a row's criteria cells belong to. ctNone only occurs while conditions are
// being loaded.
enum TqvConditionsType { ctNone, ctWhere, ctHaving };

// A set of TqvConditionsType values.
class TqvConditionsTypes {
public:
    constexpr TqvConditionsTypes() = default;
    constexpr TqvConditionsTypes(std::initializer_list<TqvConditionsType> ATypes) {
        for (TqvConditionsType type : ATypes)
            fBits |= Bit(type);
    }
    constexpr bool Contains(TqvConditionsType AType) const { return (fBits & Bit(AType)) != 0; }
    constexpr bool operator==(const TqvConditionsTypes&) const = default;

private:
    static constexpr unsigned Bit(TqvConditionsType AType) { return 1u << unsigned(AType); }
    unsigned fBits = 0;
};

// The sorting of a select-list row.
enum TqvQueryBuilderItemSortType { stNone, stAsc, stDesc };
