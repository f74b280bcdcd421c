// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, with a fresh profile, driven by
// playwright-core (which downloads no browser); and a static file server on
// 127.0.0.1 that logs every request. Shared by the page's tests, its
// screenshot and its benchmark.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { basename, dirname, join } from "node:path";
import { chromium } from "playwright-core";

export const chromiumPath = process.env.CHROMIUM ?? "/usr/bin/chromium";

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), "rvnumedit-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
    viewport: { width: 800, height: 520 },
  });
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// Serves the one file `page` as /index.html (and nothing else) on
// 127.0.0.1; `requests` lists every path asked for.
export async function serve(page) {
  const requests = [];
  const body = readFileSync(page);
  const server = createServer((request, response) => {
    requests.push(request.url);
    if (request.url === "/" || request.url === "/index.html") {
      response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
      response.end(body);
    } else {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const url = `http://127.0.0.1:${server.address().port}/index.html`;
  return { url, requests, close: () => new Promise((resolve) => server.close(resolve)) };
}

export const fileUrl = (page) => `file://${page}`;
export { basename, dirname };
