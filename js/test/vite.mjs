// The packed tarball ($SHUNSHU_TARBALL) in a Vite project, as a web
// developer sets one up: the current Vite and Vite 5 from the npm registry,
// installed into a temporary folder (skipped when the registry cannot be
// reached), each with no setting, through its production build and its dev
// server, the page run in headless chromium.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile, execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { extname, join, normalize } from "node:path";
import { promisify } from "node:util";

const tarball = process.env.SHUNSHU_TARBALL;
const chromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find(existsSync);
const want = "国民の休日 2027-01-04";

async function pageText(url, profile) {
  const flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`, "--virtual-time-budget=10000", "--dump-dom"];
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  const { stdout } = await promisify(execFile)(chromium, [...flags, url], { encoding: "utf8", timeout: 60000 });
  return /<p id="answer">([^<]*)<\/p>/.exec(stdout)?.[1] ?? stdout.slice(0, 400);
}

function serveStatic(root) {
  const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };
  const server = createServer((request, response) => {
    let file = join(root, normalize(decodeURIComponent(new URL(request.url, "http://x").pathname)));
    if (existsSync(file) && statSync(file).isDirectory()) file = join(file, "index.html");
    if (!file.startsWith(root) || !existsSync(file)) return response.writeHead(404).end();
    response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" }).end(readFileSync(file));
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

for (const vite of ["latest", "5"]) {
  test(`Vite ${vite}: the build and the dev server, with no setting`, { skip: !tarball || !chromium }, async (t) => {
    const dir = mkdtempSync(join(tmpdir(), "shunshu-vite-"));
    const profile = mkdtempSync(join(tmpdir(), "shunshu-vite-chromium-"));
    t.after(() => { rmSync(dir, { recursive: true, force: true }); rmSync(profile, { recursive: true, force: true }); });
    const run = (cmd, args) => execFileSync(cmd, args, { cwd: dir, encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
    run("npm", ["init", "-y"]);
    try {
      run("npm", ["install", "--no-audit", "--no-fund", `vite@${vite}`, tarball]);
    } catch (e) {
      t.skip(`vite@${vite} cannot be installed: ${String(e.stderr).split("\n")[0]}`);
      return;
    }
    writeFileSync(join(dir, "index.html"), `<!doctype html><meta charset="utf-8"><p id="answer">…</p><script type="module" src="/main.js"></script>`);
    writeFileSync(join(dir, "main.js"), `
      import { holidayName, BusinessCalendar } from "shunshu";
      document.getElementById("answer").textContent = holidayName("2026-09-22") + " " + new BusinessCalendar({ banks: true }).adjust("2026-12-31");`);

    run(join(dir, "node_modules/.bin/vite"), ["build", "--logLevel", "warn"]);
    const server = await serveStatic(join(dir, "dist"));
    try {
      assert.equal(await pageText(`http://127.0.0.1:${server.address().port}/`, profile), want, "the build");
    } finally {
      server.close();
    }

    const dev = spawn(join(dir, "node_modules/.bin/vite"), ["--host", "127.0.0.1", "--port", "0", "--strictPort"], { cwd: dir });
    t.after(() => dev.kill());
    const url = await new Promise((resolve, reject) => {
      let out = "";
      dev.stdout.on("data", (chunk) => {
        out += chunk;
        const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(out.replace(/\x1b\[[0-9;]*m/g, ""));
        if (m) resolve(m[0]);
      });
      dev.on("exit", (code) => reject(new Error(`vite exited with ${code}: ${out}`)));
      setTimeout(() => reject(new Error(`no URL from vite: ${out}`)), 30000);
    });
    assert.equal(await pageText(url, profile), want, "the dev server");
  });
}
