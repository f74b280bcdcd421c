// SPDX-License-Identifier: MIT
// Compiles types-test.ts against the package's index.d.ts with tsc --strict
// (typescript, from this folder's package-lock.json).
//   node types-test.mjs PACKAGE_DIR
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [packageDir] = process.argv.slice(2);
if (!packageDir) {
  console.error("usage: node types-test.mjs PACKAGE_DIR");
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const work = mkdtempSync(join(tmpdir(), "rvnumedit-types-"));
try {
  // index.d.ts as the declaration of ./index.js beside the program.
  copyFileSync(join(packageDir, "index.d.ts"), join(work, "index.d.ts"));
  copyFileSync(join(here, "types-test.ts"), join(work, "types-test.ts"));
  execFileSync(
    join(here, "node_modules", ".bin", "tsc"),
    ["--noEmit", "--strict", "--target", "es2022", "--module", "nodenext", "--moduleResolution", "nodenext",
      "--lib", "es2022,esnext.disposable", join(work, "types-test.ts")],
    { stdio: "inherit" },
  );
  console.log("types: types-test.ts compiles against index.d.ts under tsc --strict");
} catch {
  console.error("FAIL: types-test.ts does not compile against index.d.ts");
  process.exitCode = 1;
} finally {
  rmSync(work, { recursive: true, force: true });
}
