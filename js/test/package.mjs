// The packed tarball ($SHUNSHU_TARBALL, from npm pack) installed fresh into a
// new folder, offline, and used as a user would: from ESM, from CommonJS,
// from TypeScript under tsc --strict, and through a bundler (esbuild, for a
// browser) with no configuration.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

const tarball = process.env.SHUNSHU_TARBALL;

test("the tarball installs offline and works from ESM, CommonJS and TypeScript", { skip: !tarball }, (t) => {
  const dir = mkdtempSync(join(tmpdir(), "shunshu-package-"));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const run = (cmd, args) => execFileSync(cmd, args, { cwd: dir, encoding: "utf8" });
  writeFileSync(join(dir, "package.json"), JSON.stringify({ name: "user", private: true }));
  run("npm", ["install", "--offline", "--no-audit", "--no-fund", "--ignore-scripts", tarball]);

  writeFileSync(join(dir, "esm.mjs"), `
    import { holidayOn, isHoliday, BusinessCalendar, EquinoxError } from "shunshu";
    const banks = new BusinessCalendar({ banks: true });
    let equinox = "";
    try { isHoliday("2301-03-20"); } catch (e) { equinox = e instanceof EquinoxError ? e.name : "?"; }
    console.log(JSON.stringify([holidayOn("2027/1/1").englishName, banks.advance("2026-12-30", 1), equinox]));`);
  assert.deepEqual(JSON.parse(run("node", ["esm.mjs"])), ["New Year's Day", "2027-01-04", "EquinoxError"]);
  // As on a node before 20.16, which has no process.getBuiltinModule: the
  // module answers once ready resolves.
  writeFileSync(join(dir, "older.mjs"), `
    delete process.getBuiltinModule;
    await (await import("shunshu")).ready;
    await import("./esm.mjs");`);
  assert.deepEqual(JSON.parse(run("node", ["older.mjs"])), ["New Year's Day", "2027-01-04", "EquinoxError"]);

  writeFileSync(join(dir, "cjs.cjs"), `
    const { holidayName, isHolidayDays } = require("shunshu");
    console.log(JSON.stringify([holidayName("2019-05-06", { lang: "en" }), [...isHolidayDays([20819])]]));`);
  assert.deepEqual(JSON.parse(run("node", ["cjs.cjs"])), ["Substitute Holiday", [1]]);

  writeFileSync(join(dir, "tsconfig.json"), JSON.stringify({
    compilerOptions: { strict: true, noEmit: true, module: "node16", moduleResolution: "node16",
      target: "es2022", lib: ["es2022", "dom"], types: [] },
    files: ["user.mts"],
  }));
  writeFileSync(join(dir, "user.mts"), `
    import { holidayOn, holidays, nextHoliday, BusinessCalendar, type Holiday } from "shunshu";
    const h: Holiday | null = holidayOn({ year: 2027, month: 1, day: 1 }, { formula: "new" });
    const year: Holiday[] = holidays(2027);
    const next: Holiday | null = nextHoliday(new Date());
    const three: Holiday[] = nextHoliday("2027-01-01", { count: 3 });
    const count: number = new BusinessCalendar({ weekend: ["Sun"] }).businessDaysBetween("2027-01-01", h?.date ?? "2027-02-01");
    const bulk: Int32Array = new BusinessCalendar().advanceDays(new Int32Array([20819]), 1, "modifiedFollowing");
    console.log(year.length, next, three, count, bulk);`);
  run("tsc", ["-p", "."]);
  if (existsSync("/usr/bin/esbuild")) {
    writeFileSync(join(dir, "page.mjs"), `
      import { holidayName, BusinessCalendar } from "shunshu";
      globalThis.answer = [holidayName("2026-09-22"), new BusinessCalendar({ banks: true }).adjust("2026-12-31")];`);
    run("esbuild", ["page.mjs", "--bundle", "--format=esm", "--platform=browser", "--outfile=bundle.mjs", "--log-level=warning"]);
    writeFileSync(join(dir, "run-bundle.mjs"), `await import("./bundle.mjs"); console.log(JSON.stringify(globalThis.answer));`);
    assert.deepEqual(JSON.parse(run("node", ["run-bundle.mjs"])), ["国民の休日", "2027-01-04"]);
  }

  // And a mistake the declarations catch.
  writeFileSync(join(dir, "user.mts"), `import { isHoliday } from "shunshu"; isHoliday("2027-01-01", { formula: "old" });`);
  assert.throws(() => run("tsc", ["-p", "."]), (e) => /Type '"old"' is not assignable/.test(e.stdout));

  // The declarations against the runtime: every form, and each refused one.
  writeFileSync(join(dir, "tsconfig.json"), JSON.stringify({
    compilerOptions: { strict: true, module: "node16", moduleResolution: "node16", target: "es2022",
      lib: ["es2022", "dom"], types: [], outDir: "types-out" },
    files: ["types.mts"],
  }));
  copyFileSync(new URL("./types.mts", import.meta.url), join(dir, "types.mts"));
  run("tsc", ["-p", "."]);
  assert.ok(Number(run("node", ["types-out/types.mjs"])) > 20);
});


test("bundles and types as projects set them up: CommonJS-typed, for node, TypeScript in CommonJS", { skip: !tarball }, (t) => {
  const dir = mkdtempSync(join(tmpdir(), "shunshu-setups-"));
  t.after(() => rmSync(dir, { recursive: true, force: true }));
  const run = (cmd, args, cwd = dir) => execFileSync(cmd, args, { cwd, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
  run("npm", ["init", "-y"]); // "type": "commonjs"
  assert.equal(JSON.parse(readFileSync(join(dir, "package.json"), "utf8")).type, "commonjs");
  run("npm", ["install", "--offline", "--no-audit", "--no-fund", "--ignore-scripts", tarball]);
  const { version } = JSON.parse(readFileSync(join(dir, "node_modules/shunshu/package.json"), "utf8"));
  assert.equal(version, readFileSync(new URL("../../VERSION", import.meta.url), "utf8").trim());

  const want = ["国民の休日", "2027-01-04"];
  writeFileSync(join(dir, "page.js"), `
    import { holidayName, BusinessCalendar } from "shunshu";
    globalThis.answer = [holidayName("2026-09-22"), new BusinessCalendar({ banks: true }).adjust("2026-12-31")];
    console.log(JSON.stringify(globalThis.answer));`);
  if (existsSync("/usr/bin/esbuild")) {
    // esbuild's defaults in a CommonJS-typed project: a browser bundle, an
    // IIFE, which can hold no top-level await; run here as the classic script it is.
    run("esbuild", ["page.js", "--bundle", "--outfile=out/browser.js", "--log-level=warning"]);
    assert.deepEqual(JSON.parse(run("node", ["out/browser.js"])), want);

    // For node, ESM and CommonJS: the bundle reads shunshu.wasm beside itself.
    writeFileSync(join(dir, "tool.cjs"), `
      const { holidayName, BusinessCalendar } = require("shunshu");
      console.log(JSON.stringify([holidayName("2026-09-22"), new BusinessCalendar({ banks: true }).adjust("2026-12-31")]));`);
    run("esbuild", ["tool.cjs", "--bundle", "--platform=node", "--outfile=out/node/tool.cjs", "--log-level=warning"]);
    run("esbuild", ["page.js", "--bundle", "--platform=node", "--format=esm", "--outfile=out/node/page.mjs", "--log-level=warning"]);
    for (const bundle of ["out/node/tool.cjs", "out/node/page.mjs"]) {
      assert.throws(() => run("node", [bundle]), (e) => /no shunshu\.wasm beside .*node_modules\/shunshu\/dist\/shunshu\.wasm copied next to it/.test(e.stderr), bundle);
    }
    copyFileSync(join(dir, "node_modules/shunshu/dist/shunshu.wasm"), join(dir, "out/node/shunshu.wasm"));
    for (const bundle of ["out/node/tool.cjs", "out/node/page.mjs"]) assert.deepEqual(JSON.parse(run("node", [bundle])), want, bundle);
  }

  // import and require in one process: two instances, whose errors still
  // answer instanceof and name across them.
  writeFileSync(join(dir, "both.mjs"), `
    import { createRequire } from "node:module";
    import { EquinoxError, isHoliday } from "shunshu";
    const other = createRequire(import.meta.url)("shunshu");
    const checks = [];
    for (const [call, Class] of [[() => other.isHoliday("2301-03-20"), EquinoxError], [() => isHoliday("2301-03-20"), other.EquinoxError]]) {
      try { call(); } catch (e) { checks.push(e instanceof Class, e.name); }
    }
    console.log(JSON.stringify(checks));`);
  assert.deepEqual(JSON.parse(run("node", ["both.mjs"])), [true, "EquinoxError", true, "EquinoxError"]);

  // TypeScript in the CommonJS project, with both module settings: the
  // require condition's declarations (dist/index.d.cts).
  writeFileSync(join(dir, "user.ts"), `
    import { holidayOn, BusinessCalendar, type Holiday } from "shunshu";
    const h: Holiday | null = holidayOn("2027-01-01");
    const n: number = new BusinessCalendar({ calendar: "exchange" }).businessDaysBetween("2027-01-01", "2027-02-01");
    console.log(JSON.stringify([h?.name, n]));`);
  for (const module of ["node16", "nodenext"]) {
    writeFileSync(join(dir, "tsconfig.json"), JSON.stringify({
      compilerOptions: { strict: true, module, moduleResolution: module, target: "es2022", outDir: `ts-${module}`, types: [] },
      files: ["user.ts"],
    }));
    run("tsc", ["-p", "."]);
    assert.deepEqual(JSON.parse(run("node", [`ts-${module}/user.js`])), ["元日", 19], module);
  }
});
