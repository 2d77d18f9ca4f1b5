// Benchmarks of the package in node (not tests): each figure is the range
// over runs of the best of 5 passes.
//   node js/bench/bench.mjs [PEERS_DIR]
// PEERS_DIR holds node_modules/japanese-holidays, the peer measured in the
// same process (npm install --prefix PEERS_DIR japanese-holidays); without
// it, the peer is left out. Run scripts/js.sh build first.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { gzipSync } from "node:zlib";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import * as shunshu from "../index.js";

const here = (path) => fileURLToPath(new URL(path, import.meta.url));
const runs = 7;
const passes = 5;
const first = shunshu.dayNumber("1949-01-01");
const last = shunshu.dayNumber("2150-12-31");
const span = last - first + 1;

// A seeded generator: the same inputs every run.
let seed = 22;
const random = () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
};

function range(values, unit, digits = 1) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `${sorted[0].toFixed(digits)}–${sorted.at(-1).toFixed(digits)} ${unit} (median ${median.toFixed(digits)})`;
}

// Nanoseconds per item of each of fns over items, the best of `passes`, for
// each run; the fns take turns within a run, so that a slow spell of the
// machine falls on all of them.
function timeAll(fns, items) {
  const out = fns.map(() => []);
  for (let r = 0; r < runs; ++r) {
    fns.forEach((fn, k) => {
      let best = Infinity;
      for (let pass = 0; pass < passes; ++pass) {
        const start = process.hrtime.bigint();
        fn();
        best = Math.min(best, Number(process.hrtime.bigint() - start));
      }
      out[k].push(best / items);
    });
  }
  return out;
}
const timeEach = (fn, items) => timeAll([fn], items)[0];

const figures = {};

// isHoliday(Date) over instants of 1949..2150, against the peer and against
// a Uint8Array lookup with the same Date -> Japan date conversion.
const dateCount = 200000;
const dates = Array.from({ length: dateCount }, () =>
  new Date(Date.UTC(1949, 0, 1) + Math.floor(random() * span * 86400000)));
const table = shunshu.isHolidayDays(Int32Array.from({ length: span }, (_, i) => first + i));
const lookup = (d) => table[Math.floor((d.getTime() + 32400000) / 86400000) - first] !== 0;
let sink = 0;
for (const d of dates) if (shunshu.isHoliday(d) !== lookup(d)) throw new Error(`lookup disagrees on ${d.toISOString()}`);
const peersDir = process.argv[2];
let peer = null;
if (peersDir && existsSync(`${peersDir}/node_modules/japanese-holidays`)) {
  peer = createRequire(`${resolve(peersDir)}/`)("japanese-holidays");
  for (const d of dates) {
    if (Boolean(peer.isHolidayAt(d, true)) !== shunshu.isHoliday(d)) throw new Error(`japanese-holidays disagrees on ${d.toISOString()}`);
  }
}
const loops = [
  () => { for (const d of dates) sink += shunshu.isHoliday(d) ? 1 : 0; },
  () => { for (const d of dates) sink += lookup(d) ? 1 : 0; },
];
if (peer) loops.push(() => { for (const d of dates) sink += peer.isHolidayAt(d, true) ? 1 : 0; });
const [ours, plain, theirs] = timeAll(loops, dateCount);
figures["isHoliday(Date)"] = range(ours, "ns");
figures["Uint8Array lookup, same conversion"] = range(plain, "ns");
figures["isHoliday / lookup"] = range(ours.map((o, i) => o / plain[i]), "×", 2);
if (peer) {
  figures["japanese-holidays isHolidayAt(Date)"] = range(theirs, "ns");
  figures["japanese-holidays / isHoliday"] = range(theirs.map((t, i) => t / ours[i]), "×", 1);
}

// A year's holidays, holidays(year) against the peer's getHolidaysOf(year):
// repeated calls for one year, and the first call for each year of
// 1949..2150 in a fresh process (each year's first, as a page shows a year
// once), taking turns with the peer's in that process.
if (peer) {
  for (const y of [1949, 2019, 2027, 2150]) {
    const theirYear = peer.getHolidaysOf(y, true).map((h) => `${y}-${String(h.month).padStart(2, "0")}-${String(h.date).padStart(2, "0")}`);
    const ourYear = shunshu.holidays(y).map((h) => h.date);
    if (JSON.stringify(theirYear) !== JSON.stringify(ourYear)) throw new Error(`japanese-holidays disagrees on the holidays of ${y}`);
  }
  const calls = 2000;
  const [oursYear, theirsYear] = timeAll([
    () => { for (let i = 0; i < calls; ++i) sink += shunshu.holidays(2027).length; },
    () => { for (let i = 0; i < calls; ++i) sink += peer.getHolidaysOf(2027, true).length; },
  ], calls);
  figures["holidays(2027), repeated"] = range(oursYear.map((v) => v / 1000), "µs", 2);
  figures["japanese-holidays getHolidaysOf(2027), repeated"] = range(theirsYear.map((v) => v / 1000), "µs", 2);
  figures["getHolidaysOf / holidays, repeated"] = range(theirsYear.map((t, i) => t / oursYear[i]), "×", 2);
  const firstCalls = `
    import * as s from ${JSON.stringify(pathToFileURL(here("../index.js")).href)};
    import { createRequire } from "node:module";
    const peer = createRequire(${JSON.stringify(`${resolve(peersDir)}/`)})("japanese-holidays");
    const time = (f) => { const t = process.hrtime.bigint(); f(); return Number(process.hrtime.bigint() - t); };
    let ours = 0, theirs = 0, sink = 0;
    s.holidays(1948); peer.getHolidaysOf(1948, true);
    for (let y = 1949; y <= 2150; ++y) {
      if (y % 2) { ours += time(() => { sink += s.holidays(y).length; }); theirs += time(() => { sink += peer.getHolidaysOf(y, true).length; }); }
      else { theirs += time(() => { sink += peer.getHolidaysOf(y, true).length; }); ours += time(() => { sink += s.holidays(y).length; }); }
    }
    console.log(JSON.stringify([ours / 202, theirs / 202, sink]));`;
  const firsts = Array.from({ length: runs }, () =>
    JSON.parse(execFileSync(process.execPath, ["--input-type=module", "-e", firstCalls], { encoding: "utf8" })));
  figures["holidays(year), each year's first call"] = range(firsts.map(([o]) => o / 1000), "µs", 2);
  figures["japanese-holidays getHolidaysOf(year), the same"] = range(firsts.map(([, t]) => t / 1000), "µs", 2);
  figures["getHolidaysOf / holidays, first calls"] = range(firsts.map(([o, t]) => t / o), "×", 2);
}

// fromDayNumber against Date#toISOString, which it used before, over days
// of 1949..2150.
const dayList = Array.from({ length: 20000 }, () => first + Math.floor(random() * span));
for (const d of dayList) if (shunshu.fromDayNumber(d) !== new Date(d * 86400000).toISOString().slice(0, 10)) throw new Error("fromDayNumber");
const [ourIso, dateIso] = timeAll([
  () => { for (const d of dayList) sink += shunshu.fromDayNumber(d).length; },
  () => { for (const d of dayList) sink += new Date(d * 86400000).toISOString().slice(0, 10).length; },
], dayList.length);
figures["fromDayNumber"] = range(ourIso, "ns");
figures["Date#toISOString().slice(0, 10)"] = range(dateIso, "ns");
figures["toISOString / fromDayNumber"] = range(dateIso.map((t, i) => t / ourIso[i]), "×", 1);

// The bulk calls over 10^6 items.
const n = 1000000;
const days = Int32Array.from({ length: n }, () => first + Math.floor(random() * span));
const check = shunshu.isHolidayDays(days);
for (let i = 0; i < n; i += 997) if ((check[i] === 1) !== shunshu.isHoliday(shunshu.fromDayNumber(days[i]))) throw new Error("isHolidayDays");
figures["isHolidayDays, 10^6 days"] = range(timeEach(() => { sink += shunshu.isHolidayDays(days)[0]; }, n), "ns a day", 2);

const calendar = new shunshu.BusinessCalendar({ banks: true });
const ends = Int32Array.from(days, (d) => Math.min(last, Math.max(first, d + Math.floor((random() - 0.5) * 2000))));
const counts = calendar.businessDaysBetweenDays(days, ends);
for (let i = 0; i < n; i += 997) {
  if (counts[i] !== calendar.businessDaysBetween(shunshu.fromDayNumber(days[i]), shunshu.fromDayNumber(ends[i]))) throw new Error("businessDaysBetweenDays");
}
const reused = new Int32Array(n);
if (calendar.businessDaysBetweenDays(days, ends, reused).some((c, i) => c !== counts[i])) throw new Error("businessDaysBetweenDays into out");
// And what a fresh answer of 4 MB costs alone, as a copy of one (node maps
// new memory for it, and its first write of each page faults).
const [fresh, into, copy] = timeAll([
  () => { sink += calendar.businessDaysBetweenDays(days, ends)[0]; },
  () => { sink += calendar.businessDaysBetweenDays(days, ends, reused)[0]; },
  () => { sink += reused.slice()[0]; },
], n);
figures["businessDaysBetweenDays, 10^6 pairs"] = range(fresh, "ns a pair", 2);
figures["the same into an out array"] = range(into, "ns a pair", 2);
figures["a copy of an Int32Array of 10^6 (slice)"] = range(copy, "ns an item", 2);

// Size: the tarball npm pack makes, and the files the ESM entry loads.
const pack = JSON.parse(execFileSync("npm", ["pack", "--dry-run", "--json"], { cwd: here(".."), encoding: "utf8" }))[0];
figures["npm tarball (gzipped)"] = `${(pack.size / 1024).toFixed(1)} KB; unpacked ${(pack.unpackedSize / 1024).toFixed(1)} KB`;
const esm = gzipSync(Buffer.concat([readFileSync(here("../index.js")), readFileSync(here("../dist/wasm.js"))]), { level: 9 });
figures["ESM entry + embedded wasm (gzip -9)"] = `${(esm.length / 1024).toFixed(1)} KB`;
const wasm = readFileSync(here("../dist/shunshu.wasm"));
figures["wasm module"] = `${(wasm.length / 1024).toFixed(1)} KB, ${(gzipSync(wasm, { level: 9 }).length / 1024).toFixed(1)} KB gzipped`;

// Memory: the module's initial memory, and after the years asked about.
const instance = new WebAssembly.Instance(new WebAssembly.Module(wasm), {
  env: { emscripten_notify_memory_growth() {} }, wasi_snapshot_preview1: { proc_exit() {} },
});
const w = instance.exports;
w._initialize();
const mb = () => `${(w.memory.buffer.byteLength / 1048576).toFixed(2)} MB`;
figures["memory: initial"] = mb();
const askYears = (from, to, formula) => {
  const a = shunshu.dayNumber({ year: from, month: 1, day: 1 });
  const b = shunshu.dayNumber({ year: to, month: 12, day: 31 });
  const ptr = w.ss_buffer((b - a + 1) * 5);
  new Int32Array(w.memory.buffer, ptr, b - a + 1).set(Int32Array.from({ length: b - a + 1 }, (_, i) => a + i));
  if (w.ss_codes(formula, ptr, ptr + (b - a + 1) * 4, b - a + 1, 1) !== 0) throw new Error("ss_codes");
};
askYears(2026, 2026, 2);
figures["memory: after one year, one formula"] = mb();
for (const f of [0, 1, 2]) askYears(1949, 2150, f);
figures["memory: after 1949..2150, all three formulas"] = mb();
askYears(1, 4651, 1);
askYears(1, 9999, 0);
figures["memory: after 0001..4651 new, 0001..9999 previous"] = mb();

// Instantiation, each probe a fresh node process timed inside itself, the
// probes taking turns within a run:
// - "esm": the package's first import(), after an import of a data: module
//   has started node's module loader;
// - "after empty": an empty file module after the data: one (node's loader
//   of file modules, which any package pays), then the package, then its
//   first isHoliday (which compiles the functions it runs);
// - "wasm": the WebAssembly module alone, compiled, instantiated and
//   initialised from its bytes already read;
// - "cjs": require() of the package after that of an empty CommonJS file.
const emptyDir = mkdtempSync(join(tmpdir(), "shunshu-bench-"));
writeFileSync(join(emptyDir, "empty.mjs"), "export const x = 1;\n");
writeFileSync(join(emptyDir, "empty.cjs"), "exports.x = 1;\n");
const dataModule = "data:text/javascript,export%20const%20x%20%3D%201%3B";
const packageUrl = new URL("../dist/index.mjs", import.meta.url).href;
const since = "const since = (t) => performance.now() - t;";
const probes = {
  esm: `${since} await import(${JSON.stringify(dataModule)}); const t = performance.now();
    await import(${JSON.stringify(packageUrl)}); console.log(since(t));`,
  "after empty": `${since} await import(${JSON.stringify(dataModule)}); let t = performance.now();
    await import(${JSON.stringify(pathToFileURL(join(emptyDir, "empty.mjs")).href)}); const empty = since(t); t = performance.now();
    const m = await import(${JSON.stringify(packageUrl)}); const ours = since(t); t = performance.now();
    if (m.isHoliday(new Date(Date.UTC(2027, 0, 1))) !== true) throw new Error("isHoliday");
    console.log(empty, ours, since(t));`,
  wasm: `${since} const bytes = require("node:fs").readFileSync(${JSON.stringify(here("../dist/shunshu.wasm"))});
    const t = performance.now();
    const i = new WebAssembly.Instance(new WebAssembly.Module(bytes), {
      env: { emscripten_notify_memory_growth() {} }, wasi_snapshot_preview1: { proc_exit() {} } });
    i.exports._initialize(); console.log(since(t));`,
  cjs: `${since} require(${JSON.stringify(join(emptyDir, "empty.cjs"))}); const t = performance.now();
    require(${JSON.stringify(here("../dist/index.cjs"))}); console.log(since(t));`,
};
const startTimes = Object.fromEntries(Object.keys(probes).map((k) => [k, []]));
for (let r = 0; r < runs; ++r) {
  for (const [kind, code] of Object.entries(probes)) {
    const args = kind === "esm" || kind === "after empty" ? ["--input-type=module", "-e", code] : ["-e", code];
    startTimes[kind].push(execFileSync(process.execPath, args, { encoding: "utf8" }).trim().split(" ").map(Number));
  }
}
rmSync(emptyDir, { recursive: true });
const column = (kind, i = 0) => startTimes[kind].map((t) => t[i]);
figures["first import() of the package, after a data: module"] = range(column("esm"), "ms", 2);
figures["an empty file module after the data: one"] = range(column("after empty", 0), "ms", 2);
figures["then the package, import()"] = range(column("after empty", 1), "ms", 2);
figures["then its first isHoliday"] = range(column("after empty", 2), "ms", 2);
figures["the wasm alone: compile, instantiate, initialise"] = range(column("wasm"), "ms", 2);
figures["require() of the package, after an empty file"] = range(column("cjs"), "ms", 2);

console.log(`node ${process.version}, ${runs} runs; the range is over runs (sink ${sink % 10})`);
for (const [name, value] of Object.entries(figures)) console.log(`${name.padEnd(52)} ${value}`);
