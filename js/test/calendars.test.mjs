// The institutions' calendars and the reasons a day is closed, and the
// Cabinet Office's list over the rules, read from the file's bytes as
// downloaded; conformance-agreement.test.mjs compares every day of them with
// the command line.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import {
  BusinessCalendar, OfficialList, holidayName, holidayNameDays, holidayOn, holidays, institutions,
  isHoliday, isHolidayDays, nextHoliday, previousHoliday, readOfficial,
} from "../index.js";
import { cli, cliPath, csvRows, haveCli } from "./cli.mjs";

const listPath = fileURLToPath(new URL("../../cli/tests/data/official-2027.csv", import.meta.url));
const listBytes = readFileSync(listPath); // Shift_JIS with CRLF, as the Cabinet Office publishes it

test("the institutions are the library's, the command line's --calendar values", { skip: !haveCli }, () => {
  const help = cli("business", "--help");
  assert.deepEqual(institutions, ["national", "banks", "government", "exchange"]);
  for (const name of institutions) assert.match(help, new RegExp(`^  ${name} `, "m"), name);
});

test("a closed day's reasons carry their keys, and banks: true is the banks' calendar", () => {
  const exchange = new BusinessCalendar({ calendar: "exchange" });
  assert.equal(exchange.isBusinessDay("2020-10-01"), false);
  const [halt] = exchange.closedReasons("2020-10-01");
  assert.equal(halt.key, "trading_halt");
  assert.equal(typeof halt.source.key, "string");
  assert.deepEqual(new BusinessCalendar({ calendar: "national" }).closedReasons("2027-01-02").map((r) => r.key), ["weekend"]);
  assert.deepEqual(new BusinessCalendar({ banks: true }).closedReasons("2027-01-04"), []);
  assert.deepEqual(new BusinessCalendar({ banks: true }).closedReasons("2026-12-31").map((r) => r.key), ["bank_holiday"]);
  assert.equal(new BusinessCalendar({ banks: true }).options.calendar, "banks");
  const closed = new BusinessCalendar({ closed: ["2027-01-05"] }).closedReasons("2027-01-05");
  assert.deepEqual(closed.map((r) => [r.key, r.source]), [["closed", null]]);
});

test("no weekend given is the calendar's own: its Saturdays by date, reported as null", () => {
  // 1985-03-02, a first Saturday, was open at every institution; national
  // closes every Saturday, so its own weekend reads back as Saturday and Sunday.
  for (const calendar of ["banks", "government", "exchange"]) {
    const own = new BusinessCalendar({ calendar });
    assert.equal(own.options.weekend, null, calendar);
    assert.equal(own.isBusinessDay("1985-03-02"), true, calendar);
    assert.deepEqual(own.closedReasons("1985-03-02"), [], calendar);
    const given = new BusinessCalendar({ calendar, weekend: ["Sat", "Sun"] });
    assert.deepEqual(given.options.weekend, ["Sat", "Sun"], calendar);
    assert.equal(given.isBusinessDay("1985-03-02"), false, calendar);
  }
  const national = new BusinessCalendar();
  assert.deepEqual(national.options.weekend, ["Sat", "Sun"]);
  assert.equal(national.isBusinessDay("1985-03-02"), false);
  assert.equal(new BusinessCalendar({ calendar: "government" }).adjust("1991-11-02"), "1991-11-02");
  assert.equal(new BusinessCalendar({ calendar: "government", weekend: null }).adjust("1991-11-09"), "1991-11-11");
});

test("the official list from its bytes, an ArrayBuffer or its text, as --official reads it", { skip: !haveCli }, () => {
  const fromBytes = readOfficial(new Uint8Array(listBytes));
  const buffer = listBytes.buffer.slice(listBytes.byteOffset, listBytes.byteOffset + listBytes.byteLength);
  const fromText = readOfficial(new TextDecoder("shift_jis").decode(listBytes));
  for (const list of [fromBytes, readOfficial(buffer), fromText]) {
    assert.ok(list instanceof OfficialList);
    assert.equal(list.days.length, 17);
    assert.deepEqual(list.days[9], { date: "2027-05-10", name: "特別の休日" });
    assert.deepEqual([list.firstYear, list.lastYear], [2027, 2027]);
  }
  const official = fromBytes;
  const want = csvRows(cli("range", "2026-12-01", "2028-01-31", "--official", listPath, "--format", "csv"))
    .map((r) => ({
      date: r.date, name: r.name, englishName: r.name_en, kind: r.kind,
      substituteFor: r.substitute_for || null, provisional: r.provisional === "true",
    }));
  assert.deepEqual(holidays("2026-12-01", "2028-01-31", { official }), want);
  assert.deepEqual(holidays(2027, { official }), want.filter((h) => h.date.startsWith("2027")));
  const day = { date: "2027-05-10", name: "特別の休日", englishName: "特別の休日", kind: "listed", substituteFor: null, provisional: false };
  assert.deepEqual(holidayOn("2027-05-10", { official }), day);
  assert.equal(holidayOn("2027-05-10"), null);
  assert.equal(isHoliday("2027-05-10", { official }), true);
  assert.equal(holidayName("2027-05-10", { official, lang: "en" }), "特別の休日");
  assert.deepEqual(nextHoliday("2027-05-05", { official }), day);
  assert.deepEqual(previousHoliday("2027-05-11", { official, formula: "new" }), day);
  const days = Int32Array.from([Date.parse("2027-05-10") / 864e5, Date.parse("2027-01-01") / 864e5, 0]);
  assert.deepEqual([...isHolidayDays(days, { official })], [1, 1, 1]);
  assert.deepEqual(holidayNameDays(days, { official }), ["特別の休日", "元日", "元日"]);
  // A business calendar on the list, as business closed --official has it.
  const banks = new BusinessCalendar({ calendar: "banks", official });
  assert.equal(banks.isBusinessDay("2027-05-10"), false);
  assert.deepEqual(banks.closedReasons("2027-05-10").map((r) => r.name), ["特別の休日"]);
  assert.equal(banks.options.official, official);
  assert.equal(cli("business", "count", "2027-05-01", "2027-06-01", "--official", listPath, "--calendar", "banks").trim(),
    String(banks.businessDaysBetween("2027-05-01", "2027-06-01")));
});

test("a list's incomplete years are --official's warnings", { skip: !haveCli }, () => {
  const full = readFileSync(new URL("../../calendar/tests/data/syukujitsu-1955-2026.csv", import.meta.url), "utf8");
  const folder = mkdtempSync(join(tmpdir(), "shunshu-"));
  try {
    for (const [tag, text, formula, want] of [
      ["a year with one day", "2030/5/7,特別の休日\n", "ephemeris", [{ year: 2030, listed: 1, rules: 19 }]],
      ["a list cut short", full.slice(0, full.indexOf("\n", full.indexOf("2018-11-23")) + 1), "new", [{ year: 2018, listed: 18, rules: 20 }]],
      ["a complete list", full, "previous", []],
    ]) {
      const found = readOfficial(text).incompleteYears({ formula });
      assert.deepEqual(found, want, tag);
      const path = join(folder, "list.csv");
      writeFileSync(path, text);
      const run = spawnSync(cliPath, ["day", "2027-01-01", "--official", path, "--formula", formula], { encoding: "utf8" });
      const warned = run.stderr.split("\n").filter(Boolean).map((line) => line.split(": ").at(-1).split(";")[0]);
      assert.deepEqual(warned, found.map((y) => `${y.year} has ${y.listed} day${y.listed === 1 ? "" : "s"} in the list where the rules give ${y.rules}`), tag);
    }
  } finally {
    rmSync(folder, { recursive: true });
  }
  const list = readOfficial("2302/1/1,元日\n");
  assert.deepEqual(list.incompleteYears(), [], "a year the rules cannot give is the list's alone");
  assert.throws(() => list.incompleteYears({ formula: "old" }), RangeError);
  assert.throws(() => list.incompleteYears({ official: list }), /unknown option "official"/);
});

test("a malformed list is a RangeError naming its line, as the command line's", () => {
  for (const [tag, file, message] of [
    ["a bad date", "国民の祝日・休日月日,国民の祝日・休日名称\n2027/1/1,元日\n2027/2/30,x\n", /^official list:3: /],
    ["no day", "国民の祝日・休日月日,国民の祝日・休日名称\n", /^official list:/],
    ["bytes that are no text", new Uint8Array([0x32, 0x30, 0x32, 0x37, 0x2f, 0x31, 0x2f, 0x31, 0x2c, 0xff, 0xff]), /^official list:1: /],
  ]) {
    assert.throws(() => readOfficial(file), (e) => e instanceof RangeError && message.test(e.message), tag);
  }
  assert.throws(() => readOfficial(123), TypeError);
  assert.throws(() => new OfficialList(), /readOfficial/);
  assert.throws(() => isHoliday("2027-01-01", { official: { days: [] } }), /official must be an OfficialList/);
});

test("previousHoliday with a count gives date order, earliest first, as the command line", { skip: !haveCli }, () => {
  const got = previousHoliday("2027-01-01", { count: 3 }).map((h) => h.date);
  const want = cli("previous", "2027-01-01", "--count", "3").trim().split("\n").map((l) => l.slice(0, 10));
  assert.deepEqual(got, want);
  assert.equal(previousHoliday("2027-01-01").date, got.at(-1));
});
