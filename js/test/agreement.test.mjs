// The module against the native command line: every day of 1949..2150 under
// each formula set, and random business-day counts and offsets.
import { test } from "node:test";
import assert from "node:assert/strict";
import {
  BusinessCalendar, dayNumber, fromDayNumber, holidayNameDays, holidayOn, holidays, isHolidayDays,
} from "../index.js";
import { cli, csvRows, haveCli, random } from "./cli.mjs";

const first = dayNumber("1949-01-01");
const last = dayNumber("2150-12-31");
const everyDay = Int32Array.from({ length: last - first + 1 }, (_, i) => first + i);

for (const formula of ["ephemeris", "new", "previous"]) {
  test(`every day of 1949..2150 as shunshu-cli has it, formula ${formula}`, { skip: !haveCli }, () => {
    const expected = csvRows(cli("range", "1949-01-01", "2150-12-31", "--format", "csv", "--formula", formula))
      .map((r) => ({
        date: r.date, name: r.name, englishName: r.name_en, kind: r.kind,
        substituteFor: r.substitute_for || null, provisional: r.provisional === "true",
      }));
    assert.ok(expected.length > 3000);
    assert.deepEqual(holidays("1949-01-01", "2150-12-31", { formula }), expected);

    // Each day on its own, and in bulk: the same holidays and no others.
    const byDate = new Map(expected.map((h) => [h.date, h]));
    const flags = isHolidayDays(everyDay, { formula });
    const names = holidayNameDays(everyDay, { formula, lang: "ja" });
    const englishNames = holidayNameDays(everyDay, { formula, lang: "en" });
    for (let i = 0; i < everyDay.length; ++i) {
      const date = fromDayNumber(everyDay[i]);
      const want = byDate.get(date) ?? null;
      assert.equal(flags[i], want ? 1 : 0, date);
      assert.equal(names[i], want ? want.name : null, date);
      assert.equal(englishNames[i], want ? want.englishName : null, date);
      if (want || i % 7 === 0) assert.deepEqual(holidayOn(date, { formula }), want, date);
    }
  });
}

const calendars = [
  { options: {}, args: [] },
  // No weekend: each calendar's Saturdays by date, as the command line has them.
  { options: { banks: true }, args: ["--banks"] },
  { options: { calendar: "government" }, args: ["--calendar", "government"] },
  { options: { banks: true, weekend: ["Sun"], formula: "new" }, args: ["--banks", "--weekend", "sun", "--formula", "new"] },
];
const rolls = [["following", "following"], ["preceding", "preceding"],
  ["modifiedFollowing", "modified-following"], ["modifiedPreceding", "modified-preceding"]];

for (const { options, args } of calendars) {
  test(`business-day counts and offsets as shunshu-cli has them, ${JSON.stringify(options)}`, { skip: !haveCli }, () => {
    const calendar = new BusinessCalendar(options);
    const next = random(22 + args.length);
    const day = () => first + Math.floor(next() * (last - first + 1));
    const froms = [], tos = [], starts = [], counts = [], wantCounts = [], wantDays = [];
    for (let i = 0; i < 120; ++i) {
      const from = day();
      // Short spans and long ones, both ways.
      const to = next() < 0.5 ? from + Math.floor((next() - 0.5) * 40) : day();
      const count = Math.floor((next() - 0.5) * (next() < 0.5 ? 20 : 2000));
      const [roll, cliRoll] = rolls[i % 4];
      const want = Number(cli("business", "count", fromDayNumber(from), fromDayNumber(to), ...args));
      assert.equal(calendar.businessDaysBetween(fromDayNumber(from), fromDayNumber(to)), want,
        `count ${fromDayNumber(from)} ${fromDayNumber(to)}`);
      const moved = cli("business", "add", fromDayNumber(from), String(count), "--roll", cliRoll, ...args).trim();
      assert.equal(calendar.advance(fromDayNumber(from), count, roll), moved,
        `add ${fromDayNumber(from)} ${count} ${roll}`);
      if (roll === "following") {
        froms.push(from); tos.push(to); starts.push(from); counts.push(count);
        wantCounts.push(want); wantDays.push(dayNumber(moved));
      }
    }
    // Spans that reach out of 1949..2150, and to its very ends, both ways.
    for (const [a, b] of [["1900-01-01", "1960-06-01"], ["2200-01-01", "2140-01-01"],
      ["1949-01-01", "2151-01-01"], ["2151-01-01", "1949-01-01"], ["2150-12-31", "1948-12-31"]]) {
      froms.push(dayNumber(a)); tos.push(dayNumber(b));
      wantCounts.push(Number(cli("business", "count", a, b, ...args)));
    }
    assert.deepEqual([...calendar.businessDaysBetweenDays(froms, tos)], wantCounts);
    // The bulk test of business days against the single one, also just past 1949..2150.
    const probes = Int32Array.from([...froms, first - 1, last + 1, last + 2]);
    assert.deepEqual([...calendar.isBusinessDays(probes)],
      [...probes].map((d) => (calendar.isBusinessDay(fromDayNumber(d)) ? 1 : 0)));
    const out = new Int32Array(froms.length).fill(-1);
    assert.equal(calendar.businessDaysBetweenDays(froms, tos, out), out);
    assert.deepEqual([...out], wantCounts);
    assert.deepEqual([...calendar.advanceDays(starts, counts)], wantDays);
  });
}

test("the business days of a span and its closed days, as shunshu-cli lists them", { skip: !haveCli }, () => {
  const calendar = new BusinessCalendar({ banks: true });
  const listed = cli("business", "list", "2026-12-20", "2027-01-20", "--banks").trim().split("\n")
    .map((line) => line.split("\t")[0]);
  assert.deepEqual(calendar.businessDays("2026-12-20", "2027-01-20"), listed);
  const days = Int32Array.from({ length: 31 }, (_, i) => dayNumber("2026-12-20") + i);
  assert.deepEqual([...calendar.isBusinessDays(days)].map((b, i) => b === 1 && fromDayNumber(days[i])).filter(Boolean), listed);
});
