// The month page, js/web/, in headless chromium: served from localhost as
// static files, its marked days compared with the library, and a screenshot
// saved to build-wasm/web-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { BusinessCalendar, fromDayNumber, holidays, dayNumber, japanDate } from "../index.js";

const chromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find(existsSync);
const root = fileURLToPath(new URL("..", import.meta.url));
const shots = fileURLToPath(new URL("../../build-wasm/", import.meta.url));
const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm" };

function serve() {
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, "http://x").pathname));
    const file = join(root, path);
    if (!file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    const headers = { "content-type": types[extname(file)] ?? "application/octet-stream" };
    // A page's Content-Security-Policy, from its query.
    const policy = new URL(request.url, "http://x").searchParams.get("csp");
    if (policy) headers["content-security-policy"] = policy;
    response.writeHead(200, headers);
    response.end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

async function browse(profile, url, ...args) {
  const flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    `--user-data-dir=${profile}`, "--virtual-time-budget=10000"];
  if (!args.some((a) => a.startsWith("--window-size="))) flags.push("--window-size=900,760");
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  const { stdout } = await promisify(execFile)(chromium, [...flags, ...args, url],
    { encoding: "utf8", maxBuffer: 1 << 24, timeout: 60000 });
  return stdout;
}

// The month's cells with their data- attributes and classes.
function cells(dom) {
  return [...dom.matchAll(/<td([^>]*)>/g)].map(([, attrs]) =>
    Object.fromEntries([...attrs.matchAll(/([\w-]+)="([^"]*)"/g)].map(([, k, v]) => [k, v])))
    .filter((c) => c["data-date"]);
}

const months = [
  { month: "2019-05", lang: "ja", banks: false }, // the ten days of 2019
  { month: "2026-09", lang: "en", banks: false }, // a citizens' holiday
  { month: "2029-01", lang: "ja", banks: true },  // bank days 01-02 and 01-03 on weekdays
  { month: "2032-09", lang: "en", banks: true },  // provisional equinox days
];

test("the month page marks the library's holidays and bank days", { skip: !chromium }, async (t) => {
  const server = await serve();
  const profile = mkdtempSync(join(tmpdir(), "shunshu-chromium-"));
  t.after(() => { server.close(); rmSync(profile, { recursive: true, force: true }); });
  const base = `http://127.0.0.1:${server.address().port}/web/index.html`;
  const banks = new BusinessCalendar({ banks: true });
  for (const { month, lang, banks: showBanks } of months) {
    const url = `${base}?month=${month}&lang=${lang}${showBanks ? "&banks=1" : ""}`;
    const dom = await browse(profile, url, "--dump-dom");
    assert.match(dom, new RegExp(`data-ready="${+month.slice(0, 4)}-${+month.slice(5)}"`), `${month}: the page ran`);
    const [y, m] = month.split("-").map(Number);
    const first = dayNumber({ year: y, month: m, day: 1 });
    const last = dayNumber(m === 12 ? { year: y + 1, month: 1, day: 1 } : { year: y, month: m + 1, day: 1 }) - 1;
    const want = new Map(holidays(fromDayNumber(first), fromDayNumber(last))
      .map((h) => [h.date, lang === "en" ? h.englishName : h.name]));
    const got = cells(dom);
    assert.equal(got.length, last - first + 1, month);
    for (const cell of got) {
      const date = cell["data-date"];
      assert.equal(cell["data-holiday"] ?? null, want.get(date) ?? null, `${month}: ${date}`);
      const closed = / closed|^closed/.test(cell.class ?? "");
      assert.equal(closed, showBanks && !banks.isBusinessDay(date), `${month}: ${date} closed`);
    }
  }

  // The controls, clicked in a frame by test/web-clicks.html.
  const dom = await browse(profile, `http://127.0.0.1:${server.address().port}/test/web-clicks.html`, "--dump-dom");
  const result = JSON.parse(/<pre id="result">([^<]*)<\/pre>/.exec(dom)[1].replaceAll("&quot;", '"').replaceAll("&amp;", "&"));
  assert.ok(Array.isArray(result), JSON.stringify(result));
  const step = Object.fromEntries(result);
  assert.equal(step.start.title, "2026年12月");
  assert.equal(step.next.title, "2027年1月");
  assert.deepEqual(step.next.holidays, [["2027-01-01", "元日"], ["2027-01-11", "成人の日"]]);
  assert.equal(step["previous again"].search, "?month=2026-11");
  assert.deepEqual(step["previous again"].closed, []);
  // The bank calendar closes weekends and holidays too.
  assert.deepEqual(step.banks.closed,
    Array.from({ length: 30 }, (_, i) => fromDayNumber(dayNumber("2026-11-01") + i)).filter((d) => !banks.isBusinessDay(d)));
  assert.equal(step.banks.search, "?month=2026-11&banks=1");
  assert.deepEqual(step.english.holidays, [["2026-11-03", "Culture Day"], ["2026-11-23", "Labour Thanksgiving Day"]]);
  assert.equal(step["next with both"].search, "?month=2026-12&lang=en&banks=1");
  assert.equal(step["into January"].title, "January 2027");
  assert.ok(step["into January"].closed.includes("2027-01-01") && step["into January"].closed.includes("2027-01-02"));
  assert.equal(step.back.search, "?month=2026-12&lang=en&banks=1");
  assert.equal(step.back.title, "December 2026");
  assert.equal(step["back again"].search, "?month=2026-11&lang=en&banks=1");

  // Today's mark, in this month in Japan; the legend of the shading; a
  // month with no holiday says so.
  const thisMonth = japanDate().slice(0, 7);
  const now = await browse(profile, `${base}?month=${thisMonth}&banks=1`, "--dump-dom");
  assert.deepEqual([...now.matchAll(/<td[^>]*class="[^"]*\btoday\b[^"]*"[^>]*>/g)].map(([td]) => /data-date="([^"]*)"/.exec(td)[1]), [japanDate()]);
  assert.match(now, /<ul id="legend"><li><span class="swatch holiday"><\/span>祝日・休日<\/li><li><span class="swatch closed"><\/span>銀行の休業日<\/li><li><span class="swatch today"><\/span>今日（日本時間）<\/li><\/ul>/);
  const june = await browse(profile, `${base}?month=2027-06&lang=en`, "--dump-dom");
  assert.match(june, /<ul id="list"><li class="none">No holidays this month.<\/li><\/ul>/);

  mkdirSync(shots, { recursive: true });
  // At a desktop's width and a phone's (390 px).
  for (const [name, query, width] of [["web-ja.png", "month=2026-09", 900], ["web-en-banks.png", "month=2029-01&lang=en&banks=1", 900],
    ["web-ja-1280.png", "month=2026-09", 1280], ["web-en-banks-390.png", "month=2029-01&lang=en&banks=1", 390],
    ["web-ja-390.png", "month=2019-05", 390]]) {
    rmSync(join(shots, name), { force: true });
    await browse(profile, `${base}?${query}`, `--screenshot=${join(shots, name)}`, `--window-size=${width},${width < 500 ? 844 : 760}`);
    assert.ok(statSync(join(shots, name)).size > 10000, name);
  }
});

test("under a Content-Security-Policy, the package needs 'wasm-unsafe-eval'", { skip: !chromium }, async (t) => {
  const server = await serve();
  const profile = mkdtempSync(join(tmpdir(), "shunshu-chromium-"));
  t.after(() => { server.close(); rmSync(profile, { recursive: true, force: true }); });
  const page = (policy) => `http://127.0.0.1:${server.address().port}/test/csp.html?csp=${encodeURIComponent(policy)}`;
  const result = async (policy) => /<pre id="result">([^<]*)<\/pre>/.exec(await browse(profile, page(policy), "--dump-dom"))[1];
  assert.equal(await result("script-src 'self' 'wasm-unsafe-eval'"), "元日");
  assert.match(await result("script-src 'self'"), /^CompileError: .*(Content Security Policy|wasm-unsafe-eval)/);
});
