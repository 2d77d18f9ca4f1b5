// The native command line, build/cli/shunshu-cli (or $SHUNSHU_CLI), as the
// oracle the module must agree with.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";

export const cliPath = process.env.SHUNSHU_CLI ??
  fileURLToPath(new URL("../../build/cli/shunshu-cli", import.meta.url));
export const haveCli = existsSync(cliPath);

export function cli(...args) {
  return execFileSync(cliPath, args, { encoding: "utf8", maxBuffer: 1 << 26 });
}

// Rows of a CSV whose fields hold no comma or quote, as shunshu-cli writes
// the holidays.
export function csvRows(text) {
  const [head, ...lines] = text.trim().split("\n");
  const keys = head.replace(/^\uFEFF/, "").split(",");
  return lines.map((line) => Object.fromEntries(line.split(",").map((v, i) => [keys[i], v])));
}

// A small seeded generator, so that a failing case comes back on the next run.
export function random(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
