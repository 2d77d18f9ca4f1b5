// The government's holiday list for shunshu._core: OfficialList, and the
// holiday calendars it makes over each formula set.
#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "Bind.h"

namespace shunshu_py {

// An official list, with the calendar over it of each formula set built on
// first use and kept.
class TPyOfficialList {
 public:
  explicit TPyOfficialList(calendar::TOfficialList List) : List(std::move(List)) {}

  const calendar::TOfficialList& Days() const { return List; }
  std::shared_ptr<const calendar::THolidayCalendar> CalendarOf(calendar::TEquinoxFormula Formula) const;
  // The list as (day number, name) pairs, and back: its pickled state.
  py::list State() const;
  static std::shared_ptr<TPyOfficialList> FromState(const py::list& State);

 private:
  calendar::TOfficialList List;
  mutable std::mutex Lock;
  mutable std::array<std::shared_ptr<const calendar::THolidayCalendar>, 3> Calendars;
};

}  // namespace shunshu_py
