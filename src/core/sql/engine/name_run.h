#pragma once

// The end of a name's run of characters, for the scanners: nearly every name is made of
// ASCII letters, digits and "_" alone, which every dialect takes in names.

#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The end of the run of name characters that goes on at AFrom, up to ALength: those for
// which AIsNameChar(c) holds, which must hold for every ASCII letter, digit and "_".
// Eight code units are tested at once for those characters, so that a name's end costs
// one branch the processor can predict instead of one per character; a rarer character
// of names continues the name one character at a time.
template <class Predicate>
Q_ALWAYS_INLINE int qvNameRunEnd(const char16_t* AText, int AFrom, int ALength,
                                 Predicate AIsNameChar) {
#if defined(__SSE2__)
    // ALow <= x < ALow + ASpan, lane by lane: x - ALow moved to the bottom of the signed
    // range, so that one signed comparison tests both ends.
    const auto inRange = [](__m128i x, short ALow, short ASpan) {
        const __m128i shifted = _mm_add_epi16(x, _mm_set1_epi16(short(-32768 - ALow)));
        return _mm_cmplt_epi16(shifted, _mm_set1_epi16(short(-32768 + ASpan)));
    };
    const __m128i caseBit = _mm_set1_epi16(0x20);
    const __m128i underscore = _mm_set1_epi16('_');
    while (AFrom + 8 <= ALength) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AText + AFrom));
        const __m128i common = _mm_or_si128(
            _mm_or_si128(inRange(_mm_or_si128(units, caseBit), 'a', 26), inRange(units, '0', 10)),
            _mm_cmpeq_epi16(units, underscore));
        const unsigned others = ~unsigned(_mm_movemask_epi8(common)) & 0xFFFFu;
        if (others == 0) {
            AFrom += 8;
            continue;
        }
        AFrom += int(unsigned(__builtin_ctz(others)) / 2);
        if (!AIsNameChar(AText[AFrom])) [[likely]]
            return AFrom;
        ++AFrom;
    }
#endif
    while (AFrom < ALength && AIsNameChar(AText[AFrom]))
        ++AFrom;
    return AFrom;
}
