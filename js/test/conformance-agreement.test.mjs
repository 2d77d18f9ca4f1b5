// The module against the native command line, which cli.agreement holds to
// the library: every day of 1949..2150 under each calendar, with its
// reasons in both languages, by the rules, under an official list that moves
// a day and under one that adds a day; and the holidays' names under the
// lists.
import { test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { BusinessCalendar, dayNumber, fromDayNumber, holidayNameDays, institutions, readOfficial } from "../index.js";
import { cli, haveCli } from "./cli.mjs";

const first = dayNumber("1949-01-01");
const end = dayNumber("2151-01-01");
const everyDay = Int32Array.from({ length: end - first }, (_, i) => first + i);

// The lists, each read from its bytes as downloaded: 2030 with Sports Day
// moved from 10-14 to 10-11 (UTF-8), and 2027 with a day the rules have not,
// 2027-05-10 特別の休日 (Shift_JIS with CRLF, as the Cabinet Office publishes).
const lists = [
  ["the rules", null],
  ["official-moved.csv", fileURLToPath(new URL("../../conformance/official-moved.csv", import.meta.url))],
  ["official-2027.csv", fileURLToPath(new URL("../../cli/tests/data/official-2027.csv", import.meta.url))],
];

// The closed days shunshu-cli gives, as [date, keys, Japanese, English,
// the sources' keys of the calendar's own closing].
function cliClosedDays(calendar, path) {
  const args = ["business", "closed", "1949-01-01", "2151-01-01", "--calendar", calendar];
  if (path) args.push("--official", path);
  const text = (lang) => cli(...args, "--lang", lang).split("\n").filter((line) => line !== "")
    .map((line) => line.split("\t")[2]);
  const [ja, en] = [text("ja"), text("en")];
  return JSON.parse(cli(...args, "--format", "json")).map((day, i) => [day.date,
    [...(day.holiday === null ? [] : ["holiday"]), ...(day.weekend ? ["weekend"] : []),
      ...(day.closure ? [day.closure.key] : []), ...(day.closed_file ? ["closed"] : [])],
    ja[i], en[i], day.closure ? [day.closure.source.key] : []]);
}

// A day's reasons as the command line writes them: it names the source of a
// calendar's own closing, not of a holiday.
function reasonsText(reasons, name) {
  return reasons.map((r) => r.source && r.key !== "holiday" ? `${r[name]} (${r.source[name]})` : r[name]).join(", ");
}

for (const [list, path] of lists) {
  const official = path ? readOfficial(readFileSync(path)) : undefined;
  for (const calendar of institutions) {
    test(`every day of 1949..2150 and its reasons as shunshu-cli has them, ${calendar}, ${list}`,
      { skip: !haveCli }, () => {
        const business = new BusinessCalendar({ calendar, official });
        const flags = business.isBusinessDays(everyDay);
        const closed = [];
        for (let i = 0; i < everyDay.length; ++i) {
          const date = fromDayNumber(everyDay[i]);
          const reasons = business.closedReasons(date);
          assert.equal(business.isBusinessDay(date), reasons.length === 0, date);
          assert.equal(flags[i], reasons.length === 0 ? 1 : 0, date);
          if (reasons.length === 0) continue;
          closed.push([date, reasons.map((r) => r.key), reasonsText(reasons, "name"), reasonsText(reasons, "englishName"),
            reasons.filter((r) => !["holiday", "weekend", "closed"].includes(r.key)).map((r) => r.source.key)]);
        }
        assert.deepEqual(closed, cliClosedDays(calendar, path));
        assert.equal(business.businessDays("1949-01-01", "2151-01-01").length, everyDay.length - closed.length);
      });
  }
  // agreement.test.mjs has the names by the rules, under each formula set.
  if (!official) continue;
  test(`the holidays' names of 1949..2150 as shunshu-cli has them, ${list}`, { skip: !haveCli }, () => {
    const args = ["business", "closed", "1949-01-01", "2151-01-01", "--format", "json"];
    if (path) args.push("--official", path);
    const want = new Map(JSON.parse(cli(...args)).map((day) => [day.date, { ja: day.holiday, en: day.holiday_en }]));
    for (const lang of ["ja", "en"]) {
      const names = holidayNameDays(everyDay, { official, lang });
      for (let i = 0; i < everyDay.length; ++i) {
        const date = fromDayNumber(everyDay[i]);
        assert.equal(names[i], want.get(date)?.[lang] ?? null, `${date} ${lang}`);
      }
    }
  });
}
