// Headless Chromium for the browser build's tests and benchmark: Debian's
// chromium (or QV_CHROMIUM) driven by puppeteer-core, with software WebGL 2.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import puppeteer from 'puppeteer-core';

export function chromiumPath() {
  if (process.env.QV_CHROMIUM) return process.env.QV_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (set QV_CHROMIUM)');
}

// `extraArgs`: more switches for the browser (the benchmark lifts the frame-rate cap).
export async function launch(extraArgs = []) {
  const args = [...extraArgs, '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
                '--autoplay-policy=no-user-gesture-required'];
  // Chromium refuses to start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const userDataDir = fs.mkdtempSync('/tmp/qv-chromium-');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir });
  browser.on('disconnected', () => {
    try {
      fs.rmSync(userDataDir, { recursive: true, force: true, maxRetries: 5 });
    } catch {}
  });
  return browser;
}

export const desktopView = { width: 800, height: 480, deviceScaleFactor: 1 };
export const phoneView = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
                           isLandscape: true };

const contexts = [];
export async function closePages() {
  for (const ctx of contexts.splice(0)) await ctx.close().catch(() => {});
}

// A page of its own browser context (its own IndexedDB), with what it logs.
export async function openPage(browser, base, query = '', { view = desktopView, context = null, before } = {}) {
  const ctx = context ?? (await browser.createBrowserContext());
  contexts.push(ctx);
  const page = await ctx.newPage();
  const log = { errors: [], lines: [] };
  page.on('console', (m) => {
    log.lines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === 'error') log.errors.push(m.text());
  });
  page.on('pageerror', (e) => log.errors.push(String(e)));
  await page.setViewport(view);
  if (before) await before(page);
  const navigated = Date.now();
  await page.goto(`${base}/quorvane.html${query}`, { waitUntil: 'load' });
  return { page, log, ctx, navigated };
}

export async function waitReady(page, timeout = 30000) {
  await page.waitForFunction('window.quorvane && (window.quorvane.ready || window.quorvane.error)', { timeout });
  const error = await page.evaluate(() => window.quorvane.error);
  if (error) throw new Error(`the page did not start the game: ${error}`);
}

export const dump = (page) => page.evaluate(() => window.quorvane.dump());

export async function waitDump(page, test, what, timeout = 20000) {
  const until = Date.now() + timeout;
  let d = null;
  while (Date.now() < until) {
    d = await dump(page);
    if (d && (await test(d))) return d;
    await new Promise((r) => setTimeout(r, 50));
  }
  const brief = d && { frame: d.frame, scene: d.scene, page: d.page, timeScale: d.timeScale };
  throw new Error(`timed out waiting for ${what}; last dump: ${JSON.stringify(brief)} ${JSON.stringify(d)?.slice(0, 1500)}`);
}

// Where the game shows NAME, once it has stopped sliding in: the same place
// over two frames (software WebGL at a phone's pixels draws few frames a
// second, so wall time says nothing).
export async function pointOf(page, name, timeout = 30000) {
  const until = Date.now() + timeout;
  let last = null;
  while (Date.now() < until) {
    const now = await page.evaluate((n) => ({ at: window.quorvane.pointOf(n), frame: window.quorvane.dump().frame }), name);
    if (!now.at) {
      last = null;
    } else if (!last || Math.abs(now.at.x - last.at.x) >= 0.5 || Math.abs(now.at.y - last.at.y) >= 0.5) {
      last = now;
    } else if (now.frame >= last.frame + 2) {
      return now.at;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`${name} is not on the screen`);
}

export async function touchTap(page, name) {
  const p = await pointOf(page, name);
  const finger = await page.touchscreen.touchStart(p.x, p.y);
  await new Promise((r) => setTimeout(r, 60));
  await finger.end();
}

export async function click(page, name) {
  const p = await pointOf(page, name);
  await page.mouse.click(p.x, p.y, { delay: 50 });
}
