// The pieces a calendar's business days are made of: 64-day words, sorted
// lists of day ranges, and the message of a search that finds no business
// day. Internal to the library.
#pragma once

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <vector>

#include "calendar/BusinessCalendar.h"
#include "calendar/internal/Days.h"

namespace calendar {

using TWord = std::uint64_t;
inline constexpr TWord kAll = ~TWord{0};

// The set bits of X, inline: without a target that has the instruction,
// std::popcount is a call into the runtime library.
constexpr int PopCount(TWord X) {
  X = X - ((X >> 1) & 0x5555555555555555u);
  X = (X & 0x3333333333333333u) + ((X >> 2) & 0x3333333333333333u);
  X = (X + (X >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((X * 0x0101010101010101u) >> 56);
}

// Bits First..Last (inclusive) of a word, 0 <= First <= Last <= 63.
constexpr TWord BitSpan(unsigned First, unsigned Last) {
  return (kAll >> (63 - Last)) & (kAll << First);
}

// The k-th (0-based) set bit of Word, which has more than k set bits.
inline unsigned SelectBit(TWord Word, unsigned K) {
  unsigned base = 0;
  for (;;) {
    const unsigned inByte = static_cast<unsigned>(PopCount(Word & 0xFF));
    if (K < inByte) break;
    K -= inByte;
    Word >>= 8;
    base += 8;
  }
  for (; K > 0; --K) Word &= Word - 1;
  return base + static_cast<unsigned>(std::countr_zero(Word));
}

// Days as spans, sorted, disjoint and not adjacent.
struct TRangeList {
  struct TSpan {
    TDayNumber First, Last;
  };
  std::vector<TSpan> Spans;

  bool Contains(TDayNumber Day) const {
    const auto it = std::lower_bound(Spans.begin(), Spans.end(), Day,
                                     [](const TSpan& S, TDayNumber D) { return S.Last < D; });
    return it != Spans.end() && it->First <= Day;
  }
  // Whether a span has a day in [First, End).
  bool Touches(TDayNumber First, TDayNumber End) const {
    const auto it = std::lower_bound(Spans.begin(), Spans.end(), First,
                                     [](const TSpan& S, TDayNumber D) { return S.Last < D; });
    return it != Spans.end() && it->First < End;
  }
  // Bit i: day Start + i lies in a span.
  TWord Bits(TDayNumber Start) const {
    TWord bits = 0;
    auto it = std::lower_bound(Spans.begin(), Spans.end(), Start,
                               [](const TSpan& S, TDayNumber D) { return S.Last < D; });
    for (; it != Spans.end() && it->First < Start + 64; ++it) {
      const unsigned first = static_cast<unsigned>(std::max(it->First, Start) - Start);
      const unsigned last = static_cast<unsigned>(std::min(it->Last, Start + 63) - Start);
      bits |= BitSpan(first, last);
    }
    return bits;
  }
};

// Ranges (anything with First and Last day numbers) as a sorted list.
template <typename TRanges>
TRangeList Merged(TRanges Ranges) {
  std::sort(Ranges.begin(), Ranges.end(),
            [](const auto& A, const auto& B) { return A.First < B.First; });
  TRangeList out;
  for (const auto& r : Ranges) {
    if (!out.Spans.empty() && r.First <= out.Spans.back().Last + 1) {
      out.Spans.back().Last = std::max(out.Spans.back().Last, r.Last);
    } else {
      out.Spans.push_back({r.First, r.Last});
    }
  }
  return out;
}

// A year, or the part of it a search or count covers.
struct TYearSpan {
  int Year;
  TDayNumber First, End;  // the year's first day, the next year's
};

// What a search that fails was doing, for its message; built only when it fails.
struct TSearch {
  std::chrono::year_month_day From;
  std::int64_t Count;  // 0: a roll
};

// Throws EBusinessDayError for a search that reached the calendar's last
// day (Forward) or its first.
[[noreturn]] void ThrowNoBusinessDay(const TSearch& What, bool Forward);

}  // namespace calendar
