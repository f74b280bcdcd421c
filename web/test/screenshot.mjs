// SPDX-License-Identifier: MIT
// Writes a picture of the tester page with a converted value, for the
// documentation:  node web/test/screenshot.mjs build/wasm/wasm/web/index.html docs/web.png
import { resolve } from "node:path";
import { fileUrl, launch } from "./chromium.mjs";

const [page, out] = process.argv.slice(2);
if (!out) {
  console.error("usage: node screenshot.mjs PAGE.html OUT.png");
  process.exit(2);
}
const { context, close } = await launch();
try {
  const tab = await context.newPage();
  await tab.setViewportSize({ width: 620, height: 400 });
  await tab.goto(fileUrl(resolve(page)));
  await tab.waitForSelector("html[data-ready=true]");
  await tab.getByLabel("数値", { exact: true }).fill("-1234567.891");
  await tab.getByLabel("編集文字", { exact: true }).fill("¥¥,¥¥¥,¥¥9.99");
  await tab.locator(".form").screenshot({ path: out });
} finally {
  await close();
}
