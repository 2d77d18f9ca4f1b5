// The registry of institutions (BusinessCalendar.h), read from their rules.
#include <array>
#include <cstddef>

#include "calendar/internal/Institutions.h"

namespace calendar {

namespace {

struct TTitles {
  std::string_view Name, Japanese, English;
};

// In the order of TInstitution.
constexpr TTitles kTitles[] = {
    {"national", "国民の祝日", "national holidays"},
    {"banks", "銀行", "banks"},
    {"government", "行政機関", "government offices"},
    {"exchange", "東京証券取引所", "Tokyo Stock Exchange"},
};
constexpr std::size_t kInstitutions = std::size(kTitles);
static_assert(static_cast<std::size_t>(TInstitution::Exchange) + 1 == kInstitutions);

// Room for the reasons of one institution.
constexpr std::size_t kMostReasons = 16;

struct TRegistry {
  std::array<std::array<TClosedReason, kMostReasons>, kInstitutions> Reasons{};
  std::array<TInstitutionInfo, kInstitutions> Infos{};

  TRegistry() {
    for (std::size_t i = 0; i < kInstitutions; ++i) {
      const auto institution = static_cast<TInstitution>(i);
      const TInstitutionRules& rules = RulesOf(institution);
      std::size_t count = 0;
      const auto add = [&](const TClosedReason& Reason) {
        for (std::size_t k = 0; k < count; ++k)
          if (Reasons[i][k] == Reason) return;
        if (count < kMostReasons) Reasons[i][count++] = Reason;
      };
      // The days closed every year, with each source they have had.
      if (!rules.Closures.empty()) {
        if (rules.YearSources.empty()) add(rules.YearReason);
        for (const TYearSource& source : rules.YearSources)
          add(YearReasonIn(rules, source.FirstYear));
      }
      for (const TClosedDay& day : rules.Days) add(day.Reason);
      Infos[i] = {institution, kTitles[i].Name, kTitles[i].Japanese, kTitles[i].English,
                  std::span<const TClosedReason>(Reasons[i].data(), count)};
    }
  }
};

}  // namespace

std::span<const TInstitutionInfo> Institutions() noexcept {
  static const TRegistry registry;  // no allocation: nothing to throw
  return registry.Infos;
}

std::string_view InstitutionName(TInstitution Institution) noexcept {
  const auto i = static_cast<std::size_t>(Institution);
  return Institutions()[i < kInstitutions ? i : 0].Name;
}

std::optional<TInstitution> InstitutionNamed(std::string_view Name) noexcept {
  for (const TInstitutionInfo& info : Institutions()) {
    if (Name == info.Name) return info.Institution;
  }
  return std::nullopt;
}

}  // namespace calendar
