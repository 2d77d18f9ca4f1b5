// Bad input: a TypeError for a wrong type, a RangeError for a date that
// cannot be, an EquinoxError for an equinox the formula set cannot give;
// each with the library's message, and the module answering after it.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  BusinessCalendar, EquinoxError, dayNumber, fromDayNumber, holidayOn, holidays, isHoliday, isHolidayDays, nextHoliday,
} from "../index.js";

// Arrays longer than the blocks the wrapper stages at a time, of one day
// with others put in at given places.
const kLong = 100003;
function long(day, ...marks) {
  const days = new Int32Array(kLong).fill(day);
  for (const [at, other] of marks) days[at] = other;
  return days;
}
const past2300 = dayNumber("2301-03-20");

const cases = [
  ["a number is no date", () => isHoliday(20819), TypeError, /expected a Date/],
  ["null is no date", () => holidayOn(null), TypeError, /got null/],
  ["fields that are not integers", () => isHoliday({ year: 2027, month: "1", day: 1 }), TypeError, /month must be an integer/],
  ["a formula that is not a string", () => isHoliday("2027-01-01", { formula: 1 }), TypeError, /formula must be a string/],
  ["a wrong count", () => nextHoliday("2027-01-01", { count: 1.5 }), TypeError, /count must be an integer/],
  ["a bulk argument of strings", () => isHolidayDays("20819"), TypeError, /Int32Array/],
  ["February 30th", () => isHoliday("2027-02-30"), RangeError, /^invalid date 2027-02-30/],
  ["month 13", () => isHoliday({ year: 2027, month: 13, day: 1 }), RangeError, /^invalid date 2027-13-01/],
  ["year 10000", () => isHoliday(new Date("+010000-01-01T00:00:00Z")), RangeError, /10000-01-01/],
  ["a year past int32, which must not wrap to 2027", () => isHoliday({ year: 2 ** 32 + 2027, month: 1, day: 1 }), RangeError, /year 4294969323, month 1, day 1 is outside/],
  ["a year of 1e10", () => isHoliday({ year: 1e10, month: 1, day: 1 }), RangeError, /year 10000000000/],
  ["the last instant a Date holds", () => isHoliday(new Date(8.64e15)), RangeError, /^the instant \+275760-09-13T00:00:00.000Z is on a date outside/],
  ["an instant before 0001 in Japan", () => dayNumber(new Date("0000-12-31T14:59:59Z")), RangeError, /0000-12-31T14:59:59.000Z/],
  ["a count of 1.5", () => new BusinessCalendar().advance("2027-01-04", 1.5), TypeError, /count must be an integer, got the number 1.5$/],
  ["a count of Infinity", () => new BusinessCalendar().advance("2027-01-04", Infinity), TypeError, /got the number Infinity/],
  ["a bulk count of 1.5, as advance has it", () => new BusinessCalendar().advanceDays([20819], 1.5), TypeError, /count must be an integer, got the number 1.5/],
  ["a bulk count past int32", () => new BusinessCalendar().advanceDays([20819], 2 ** 31), RangeError, /outside the int32 range/],
  ["a reversed span of holidays", () => holidays("2027-12-31", "2027-01-01"), RangeError, /^reversed range: 2027-12-31 is after 2027-01-01/],
  ["localDate that is no boolean", () => isHoliday(new Date(), { localDate: 1 }), TypeError, /localDate must be a boolean, got the number 1/],
  ["an unknown option", () => holidayOn("2027-01-01", { formla: "new" }), TypeError, /^unknown option "formla": expected "formula", "official", "localDate"/],
  ["an unknown calendar option", () => new BusinessCalendar({ calender: "banks" }), TypeError, /unknown option "calender"/],
  ["an unknown calendar", () => new BusinessCalendar({ calendar: "post" }), RangeError, /unknown calendar "post": expected "national", "banks", "government", "exchange"/],
  ["banks: true with another calendar", () => new BusinessCalendar({ calendar: "national", banks: true }), RangeError, /two calendars/],
  ["null in a bulk array, which must not be 1970-01-01", () => isHolidayDays([20819, null]), TypeError, /^days\[1\] must be a day number \(an integer\), got null/],
  ["an empty string in a bulk array", () => isHolidayDays([""]), TypeError, /days\[0\] must be a day number/],
  ["true in a bulk array", () => isHolidayDays([true]), TypeError, /days\[0\]/],
  ["a nested array in a bulk array", () => isHolidayDays([[20819]]), TypeError, /days\[0\]/],
  ["a fraction in a bulk array", () => new BusinessCalendar().isBusinessDays(new Float64Array([20819.5])), TypeError, /days\[0\] must be a day number \(an integer\), got 20819.5/],
  ["a DataView", () => isHolidayDays(new DataView(new ArrayBuffer(8))), TypeError, /got DataView/],
  ["a bulk second day that is no number", () => new BusinessCalendar().businessDaysBetweenDays([0], ["5"]), TypeError, /^to\[0\]/],
  ["a PlainDate of a calendar with no conversion", () => isHoliday({ year: 9, month: 1, day: 1, calendarId: "japanese" }), RangeError, /japanese calendar with no withCalendar/],
  ["year 0", () => holidayOn({ year: 0, month: 1, day: 1 }), RangeError, /invalid date 0000-01-01/],
  ["an invalid Date", () => isHoliday(new Date("x")), RangeError, /invalid Date/],
  ["a string of another form", () => isHoliday("01/01/2027"), RangeError, /expected YYYY-MM-DD/],
  ["an unknown formula", () => isHoliday("2027-01-01", { formula: "old" }), RangeError, /unknown formula "old"/],
  ["a day number out of range in bulk", () => isHolidayDays([0, 3e6]), RangeError, /^invalid date 10183-09-21 \(year outside 1\.\.9999\)$/],
  ["the ephemeris past 2300", () => isHoliday("2301-03-20"), EquinoxError, /^no ephemeris equinox day for 2301: .* \(\{formula: "new"\}\)$/],
  ["a list that reaches past 2300", () => holidays(2301), EquinoxError, /no ephemeris equinox day/],
  ["bulk past 2300", () => isHolidayDays([0, dayNumber("2301-03-20")]), EquinoxError, /no ephemeris equinox day/],
  // Every day is checked before any is looked up, whatever their order.
  ["bulk past 2300, then out of range", () => isHolidayDays([dayNumber("2301-03-20"), 3e6]), RangeError, /^invalid date 10183-09-21 /],
  ["bulk counts past 2300, then out of range", () => new BusinessCalendar().businessDaysBetweenDays([0, 0], [dayNumber("2301-03-20"), -3e6]), RangeError, /^invalid date -6244-04-12 /],
  // The same over many blocks: the error is the one of the whole call, not of the first block that fails.
  ["bulk past 2300 in the first block, out of range in the last", () => isHolidayDays(long(20819, [5, past2300], [kLong - 2, 3e6])), RangeError, /^invalid date 10183-09-21 /],
  ["bulk counts: a bad second day early, a bad first day in the last block", () => new BusinessCalendar().businessDaysBetweenDays(long(20819, [kLong - 1, -3e6]), long(20900, [3, 4e6])), RangeError, /^invalid date -6244-04-12 /],
  ["bulk counts past 2300 in a later block", () => new BusinessCalendar().businessDaysBetweenDays(long(20819), long(20900, [kLong - 10, past2300])), EquinoxError, /ephemeris/],
  ["bulk offsets past 9999 in a later block", () => new BusinessCalendar({ formula: "new" }).advanceDays(long(20819, [kLong - 1, dayNumber("9999-12-30")]), 5), RangeError, /finds no business day/],
  ["bulk counts into an out of another length", () => new BusinessCalendar().businessDaysBetweenDays([0], [5], new Int32Array(2)), RangeError, /1 pairs and an out of 2/],
  ["bulk counts into an out of another type", () => new BusinessCalendar().businessDaysBetweenDays([0], [5], [0]), TypeError, /out must be an Int32Array/],
  ["the new formulas' end, March 4652", () => isHoliday("4652-03-20", { formula: "new" }), EquinoxError, /^the new equinox formulas give day 0 of March 4652, which does not exist$/],
  ["a calendar with every day closed", () => new BusinessCalendar({ weekend: ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"] }).adjust("2027-01-01"), RangeError, /no business days/],
  ["an unknown weekend day", () => new BusinessCalendar({ weekend: ["Sat", "Sonntag"] }), RangeError, /unknown day "Sonntag"/],
  ["a closed range backwards", () => new BusinessCalendar({ closed: [["2027-01-10", "2027-01-01"]] }), RangeError, /2027-01-10/],
  ["advancing past 9999", () => new BusinessCalendar({ formula: "new" }).advance("9999-12-30", 5), RangeError, /finds no business day within 0001-01-01..9999-12-31/],
  ["an unknown roll", () => new BusinessCalendar().adjust("2027-01-01", "forward"), RangeError, /unknown roll "forward"/],
  ["a business day past 2300 under the ephemeris", () => new BusinessCalendar().isBusinessDay("2301-03-20"), EquinoxError, /ephemeris/],
];

test("each bad input throws its error with its message, and the module answers after it", () => {
  for (const [tag, call, type, message] of cases) {
    assert.throws(call, (e) => e.constructor === type && message.test(e.message), tag);
    // The instance still answers, single and in bulk.
    assert.equal(holidayOn("2019-05-06").name, "振替休日", `after: ${tag}`);
    assert.deepEqual([...isHolidayDays([20819, 20820])], [1, 0], `after: ${tag}`);
  }
});

test("a bulk count that fails in a later block writes only right answers into its out", () => {
  // out is written a block at a time, so that memory stays flat: the
  // blocks before the failing one hold their answers, the rest is as it was.
  const calendar = new BusinessCalendar();
  const right = calendar.businessDaysBetween("2027-01-01", fromDayNumber(20900));
  for (const to of [long(20900, [kLong - 1, 3e6]), long(20900, [kLong - 1, past2300])]) {
    const out = new Int32Array(kLong).fill(-1);
    assert.throws(() => calendar.businessDaysBetweenDays(long(20819), to, out));
    assert.ok(out.every((c) => c === -1 || c === right));
  }
});

test("an EquinoxError is an Error with its name", () => {
  assert.throws(() => isHoliday("2301-09-23"), (e) => e instanceof Error && e.name === "EquinoxError");
});

test("the module's memory grows past its first 2 MB and the answers stay right", () => {
  // 0001..9999 under the previous formulas: 11 MB of day numbers in, and the
  // day table's chunks of every year.
  const first = dayNumber("0001-01-01");
  const days = Int32Array.from({ length: dayNumber("9999-12-31") - first + 1 }, (_, i) => first + i);
  const flags = isHolidayDays(days, { formula: "previous" });
  for (let i = 0; i < days.length; i += 9973) {
    assert.equal(flags[i] === 1, holidayOn(fromDayNumber(days[i]), { formula: "previous" }) !== null, fromDayNumber(days[i]));
  }
  assert.equal(holidayOn("9999-01-01", { formula: "previous" }).name, "元日");
  assert.equal(holidays(9999, { formula: "previous" }).length > 10, true);
});
