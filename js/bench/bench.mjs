// Benchmarks of the package in node (not tests): each figure is the range
// over runs of the best of 5 passes.
//   node js/bench/bench.mjs [PEERS_DIR]
// PEERS_DIR holds node_modules/japanese-holidays, the peer measured in the
// same process (npm install --prefix PEERS_DIR japanese-holidays); without
// it, the peer is left out. Run scripts/js.sh build first.
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { gzipSync } from "node:zlib";
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";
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
const [fresh, into] = timeAll([
  () => { sink += calendar.businessDaysBetweenDays(days, ends)[0]; },
  () => { sink += calendar.businessDaysBetweenDays(days, ends, reused)[0]; },
], n);
figures["businessDaysBetweenDays, 10^6 pairs"] = range(fresh, "ns a pair", 2);
figures["the same into an out array"] = range(into, "ns a pair", 2);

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

// Instantiation: a fresh node process importing the package as node finds
// it (dist/index.mjs, dist/index.cjs), timed inside it, after an import of
// an empty module has started node's module loader.
const emptyModule = "data:text/javascript,export%20const%20x%20%3D%201%3B";
const probe = (kind) => kind === "esm"
  ? `const t0 = performance.now(); await import(${JSON.stringify(emptyModule)}); const t = performance.now();
     await import(${JSON.stringify(new URL("../dist/index.mjs", import.meta.url).href)}); console.log(performance.now() - t, t - t0);`
  : `const t = performance.now(); require(${JSON.stringify(here("../dist/index.cjs"))}); console.log(performance.now() - t, 0);`;
for (const kind of ["esm", "cjs"]) {
  const times = [];
  const loader = [];
  for (let r = 0; r < runs; ++r) {
    const args = kind === "esm" ? ["--input-type=module", "-e", probe(kind)] : ["-e", probe(kind)];
    const [ours, empty] = execFileSync(process.execPath, args, { encoding: "utf8" }).trim().split(" ").map(Number);
    times.push(ours);
    loader.push(empty);
  }
  if (kind === "esm") figures["first import of an empty module (the loader)"] = range(loader, "ms", 2);
  figures[`then the package, ${kind === "esm" ? "import()" : "require()"}`] = range(times, "ms", 2);
}

console.log(`node ${process.version}, ${runs} runs; the range is over runs (sink ${sink % 10})`);
for (const [name, value] of Object.entries(figures)) console.log(`${name.padEnd(48)} ${value}`);
