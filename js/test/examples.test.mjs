// Every js example of js/README.md and docs/javascript.md runs, importing
// "shunshu" as a user would (the package refers to itself by name), and each
// `console.log(x); // VALUE` line whose VALUE is JSON prints that value.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = fileURLToPath(new URL(".", import.meta.url));
const pages = ["../README.md", "../../docs/javascript.md"].map((p) => join(here, p)).filter(existsSync);

function checked(block) {
  return block.split("\n").map((line) => {
    const m = /^(\s*)console\.log\((.*)\);\s*\/\/ (.+)$/.exec(line);
    if (!m) return line;
    try {
      JSON.parse(m[3]);
    } catch {
      return line;
    }
    return `${m[1]}__check(${m[2]}, ${JSON.stringify(m[3])});`;
  }).join("\n");
}

for (const page of pages) {
  const blocks = [...readFileSync(page, "utf8").matchAll(/```js\n([\s\S]*?)```/g)].map((m) => m[1]);
  test(`the examples of ${page.split("/").slice(-2).join("/")} run and print what they say`, async (t) => {
    assert.ok(blocks.length > 0);
    const dir = mkdtempSync(join(here, ".examples-"));
    t.after(() => rmSync(dir, { recursive: true, force: true }));
    for (const [i, block] of blocks.entries()) {
      const file = join(dir, `example-${i}.mjs`);
      writeFileSync(file, `import assert from "node:assert/strict";
const __check = (actual, expected) => assert.deepEqual(actual, JSON.parse(expected));
const console = { log() {} };
${checked(block)}`);
      await import(pathToFileURL(file).href);
    }
  });
}
