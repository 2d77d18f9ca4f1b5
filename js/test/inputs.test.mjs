// The dates the functions take, and the rule for a Date: its instant's date
// in Japan, whatever the process's time zone.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import { runInNewContext } from "node:vm";
import * as shunshu from "../index.js";
import { random } from "./cli.mjs";

const { BusinessCalendar, dayNumber, holidayName, holidayOn, isHoliday, japanDate, localDate } = shunshu;

// A stand-in for Temporal.PlainDate where the runtime has none: what the
// module reads of one.
class PlainDate {
  constructor(year, month, day, calendarId = "iso8601") {
    Object.assign(this, { year, month, day, calendarId });
  }
}

// Stand-ins for a Temporal.ZonedDateTime (its wall-clock date in its own
// zone, 2026-12-31 in New York, is not the date in Japan), a
// Temporal.Instant and a Temporal.PlainDate of another calendar.
const zoned = { year: 2026, month: 12, day: 31, timeZoneId: "America/New_York",
  epochMilliseconds: Date.parse("2026-12-31T10:00:00-05:00"), toPlainDate: () => ({ year: 2026, month: 12, day: 31 }) };
const japanese = { year: 9, month: 1, day: 1, calendarId: "japanese",
  withCalendar: (id) => (id === "iso8601" ? new PlainDate(2027, 1, 1) : null) };

const forms = [
  ["a ZonedDateTime, an instant", zoned],
  ["an Instant", { epochMilliseconds: Date.parse("2026-12-31T15:00:00Z") }],
  ["a PlainDate of the Japanese calendar, through withCalendar", japanese],
  ["a Date of another realm", runInNewContext('new Date("2027-01-01T00:00:00+09:00")')],
  ["ISO string", "2027-01-01"],
  ["slashes, as the government's lists write it", "2027/1/1"],
  ["slashes with zeros", "2027/01/01"],
  ["fields", { year: 2027, month: 1, day: 1 }],
  ["a PlainDate", globalThis.Temporal ? Temporal.PlainDate.from("2027-01-01") : new PlainDate(2027, 1, 1)],
  ["a Date at midnight in Japan", new Date("2027-01-01T00:00:00+09:00")],
  ["a Date late on 12-31 in UTC, already 01-01 in Japan", new Date("2026-12-31T15:00:00Z")],
  ["a Date just before midnight in Japan on 01-01", new Date("2027-01-01T23:59:59.999+09:00")],
];

test("every form of 2027-01-01 gives New Year's Day", () => {
  for (const [tag, value] of forms) {
    assert.equal(holidayName(value), "元日", tag);
    assert.equal(dayNumber(value), 20819, tag);
    assert.equal(new BusinessCalendar().isBusinessDay(value), false, tag);
  }
});

test("the instant's date in Japan, not UTC's: 2026-12-31T14:59:59Z is still 12-31", () => {
  const before = new Date("2026-12-31T14:59:59.999Z");
  assert.equal(japanDate(before), "2026-12-31");
  assert.equal(isHoliday(before), false);
  assert.equal(japanDate(new Date(before.getTime() + 1)), "2027-01-01");
  assert.equal(isHoliday(new Date(before.getTime() + 1)), true);
  assert.equal(japanDate(new Date("0000-12-31T15:00:00Z")), "0001-01-01");
});

test("a Date's local date on request: localDate() and {localDate: true}", () => {
  const local = new Date(2027, 0, 1, 0, 30); // 00:30 local time on 01-01
  assert.deepEqual(localDate(local), { year: 2027, month: 1, day: 1 });
  assert.equal(holidayOn(local, { localDate: true }).name, "元日");
  assert.equal(isHoliday(localDate(new Date(2026, 4, 6, 23))), true); // 2026-05-06, 振替休日
  // A ZonedDateTime's own date on request, on the calendar's methods too.
  assert.equal(holidayName(zoned, { localDate: true }), null);
  const calendar = new BusinessCalendar();
  assert.equal(calendar.isBusinessDay(local, { localDate: true }), false);
  assert.equal(calendar.adjust(local, "following", { localDate: true }), "2027-01-04");
  assert.equal(calendar.businessDaysBetween(local, new Date(2027, 0, 5, 0, 30), { localDate: true }), 1);
});

// One process per time zone: the answers for Dates must not move.
const probe = `
  import * as s from ${JSON.stringify(new URL("../index.js", import.meta.url).href)};
  const instants = ["2026-12-31T15:00:00Z", "2027-01-01T14:59:59Z", "2026-05-05T16:00:00Z", "2026-05-06T15:30:00Z"];
  console.log(JSON.stringify({
    japan: instants.map((t) => [s.japanDate(new Date(t)), s.holidayName(new Date(t))]),
    local: s.holidayName(new Date(2027, 0, 1, 0, 30), { localDate: true }),
    localOfInstant: s.localDate(new Date("2026-12-31T15:00:00Z")),
  }));`;

for (const [zone, localOfInstant] of [
  ["America/New_York", { year: 2026, month: 12, day: 31 }],
  ["Asia/Tokyo", { year: 2027, month: 1, day: 1 }],
  ["UTC", { year: 2026, month: 12, day: 31 }],
]) {
  test(`TZ=${zone}: a Date's date in Japan does not depend on the zone`, () => {
    const out = JSON.parse(execFileSync(process.execPath, ["--input-type=module", "-e", probe],
      { env: { ...process.env, TZ: zone }, encoding: "utf8" }));
    assert.deepEqual(out.japan, [
      ["2027-01-01", "元日"], ["2027-01-01", "元日"], ["2026-05-06", "振替休日"], ["2026-05-07", null],
    ]);
    assert.equal(out.local, "元日");
    assert.deepEqual(out.localOfInstant, localOfInstant);
  });
}

test("ends of 0001..9999, and the bulk calls over plain arrays", () => {
  assert.equal(isHoliday("0001-01-01"), false);
  assert.equal(isHoliday("9999-12-31", { formula: "new" }), false);
  assert.equal(shunshu.fromDayNumber(dayNumber("9999-12-31")), "9999-12-31");
  assert.deepEqual([...shunshu.isHolidayDays([20819, 20820])], [1, 0]);
  assert.deepEqual(shunshu.holidayNameDays(new Int32Array([20819, 20820]), { lang: "en" }), ["New Year's Day", null]);
});

test("bulk calls over arrays of many staged blocks, with days outside 1949..2150 among them", () => {
  // Days within the ephemeris' years 1800..2300, a tenth of them outside
  // 1949..2150, so that most blocks hold both kinds; the offsets are short
  // enough to stay within them.
  const next = random(7);
  const inner = [dayNumber("1949-01-01"), dayNumber("2150-12-31")];
  const outer = [dayNumber("1801-01-01"), dayNumber("2299-06-30")];
  const pick = ([a, b]) => a + Math.floor(next() * (b - a + 1));
  const n = 100003;
  const days = Int32Array.from({ length: n }, () => pick(next() < 0.1 ? outer : inner));
  const ends = Int32Array.from(days, (d) => Math.min(outer[1], Math.max(outer[0], d + Math.floor((next() - 0.5) * 800))));
  const date = shunshu.fromDayNumber;
  assert.deepEqual([...shunshu.isHolidayDays(days)], [...days].map((d) => (isHoliday(date(d)) ? 1 : 0)));
  const names = shunshu.holidayNameDays(days);
  for (let i = 0; i < n; i += 7) assert.equal(names[i], holidayName(date(days[i])), `name of ${date(days[i])}`);

  const calendar = new BusinessCalendar({ banks: true });
  const counts = calendar.businessDaysBetweenDays(days, ends);
  const into = calendar.businessDaysBetweenDays(days, ends, new Int32Array(n));
  const open = calendar.isBusinessDays(days);
  const adjusted = calendar.adjustDays(days, "modifiedFollowing");
  const offsets = ends.map((e, i) => Math.trunc((e - days[i]) / 2));
  const moved = calendar.advanceDays(days, offsets);
  for (let i = 0; i < n; i += 7) {
    const [d, e] = [date(days[i]), date(ends[i])];
    assert.equal(counts[i], calendar.businessDaysBetween(d, e), `count ${d} ${e}`);
    assert.equal(into[i], counts[i], `count into out ${d} ${e}`);
    assert.equal(open[i], calendar.isBusinessDay(d) ? 1 : 0, `business ${d}`);
    assert.equal(date(adjusted[i]), calendar.adjust(d, "modifiedFollowing"), `adjust ${d}`);
    assert.equal(date(moved[i]), calendar.advance(d, offsets[i]), `advance ${d} ${offsets[i]}`);
  }
});
