// The browser build's figures: frames per second in headless Chromium
// (software WebGL) at 800 x 480 on the highway, the download's size raw and
// gzipped, navigation to the first frame on loopback, and the page's memory.
// Run with scripts/web-bench (it builds and serves build-web/).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

import { closePages, desktopView, dump, launch, openPage, waitDump, waitReady } from '../tests/web/browser.mjs';

const base = process.env.QV_WEB_BASE ?? 'http://127.0.0.1:8080';
const dir = process.env.QV_WEB_DIR ?? 'build-web';
const seconds = Number(process.env.QV_WEB_BENCH_SECONDS ?? 10);
// Several runs of each, and their median: the machine's other work shows in single runs.
const runsOfEach = Number(process.env.QV_WEB_BENCH_RUNS ?? 3);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const mb = (n) => (n / 1e6).toFixed(2);

let raw = 0, gz = 0;
for (const f of ['quorvane.html', 'quorvane.js', 'quorvane.wasm', 'quorvane.data']) {
  const bytes = fs.readFileSync(path.join(dir, f));
  const packed = zlib.gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  gz += packed;
  console.log(`size ${f}: ${mb(bytes.length)} MB raw, ${mb(packed)} MB gzip`);
}
console.log(`size all: ${mb(raw)} MB raw, ${mb(gz)} MB gzip (goal <= 6 MB gzip)`);

const browser = await launch();
const firsts = [];
for (let i = 0; i < 5; i++) {
  const { page } = await openPage(browser, base, '?scene=highWayGameplay&seed=1');
  await waitReady(page);
  await page.waitForFunction(() => window.quorvane.firstFrameMs > 0);
  firsts.push(await page.evaluate(() => window.quorvane.firstFrameMs));
  await closePages();
}
firsts.sort((a, b) => a - b);
console.log(`navigation to first frame: median ${firsts[2].toFixed(0)} ms (runs ${firsts.map((f) => f.toFixed(0))}; goal <= 1500)`);

// The page's own share of a frame is the time spent in animation-frame
// callbacks (the game's code and its WebGL calls); the drawing itself happens
// in the browser's GPU process.
function timeAnimationFrames() {
  const raf = window.requestAnimationFrame.bind(window);
  window.qvBench = { busyMs: 0, frames: 0 };
  window.requestAnimationFrame = (cb) => raf((t) => {
    const t0 = performance.now();
    cb(t);
    window.qvBench.busyMs += performance.now() - t0;
    window.qvBench.frames++;
  });
}

// The highway with the traffic built up: frames counted over whole runs,
// restarted at once when the traffic ends one.
async function highway(browser) {
  const { page } = await openPage(browser, base, '?scene=highWayGameplay&seed=7', {
    view: desktopView, before: (p) => p.evaluateOnNewDocument(timeAnimationFrames) });
  await waitReady(page);
  await waitDump(page, (d) => d.frame > 60, 'the warm-up');
  const start = await dump(page);
  const busyBefore = await page.evaluate(() => ({ ...window.qvBench }));
  const load = [os.loadavg()[0]];
  const began = Date.now();
  let restarts = 0;
  while (Date.now() - began < seconds * 1000) {
    const d = await dump(page);
    if (d.state.isGameEnded) {
      await page.evaluate(() => {
        const code = allocateUTF8('Escape');
        _qvKey(code, 1), _qvKey(code, 0), _free(code);
      });
      const p = await page.evaluate(() => window.quorvane.pointOf('PlayAgain'));
      if (p) {
        await page.mouse.click(p.x, p.y);
        ++restarts;
      }
    }
    await sleep(250);
  }
  const end = await dump(page);
  const wall = (Date.now() - began) / 1000;
  const busyAfter = await page.evaluate(() => ({ ...window.qvBench }));
  const pageMs = (busyAfter.busyMs - busyBefore.busyMs) / Math.max(1, busyAfter.frames - busyBefore.frames);
  load.push(os.loadavg()[0]);
  const memory = await page.evaluate(() => ({
    wasm: wasmMemory.buffer.byteLength,
    jsUsed: performance.memory ? performance.memory.usedJSHeapSize : 0,
    jsTotal: performance.memory ? performance.memory.totalJSHeapSize : 0,
  }));
  await closePages();
  return { fps: (end.frame - start.frame) / wall, wall, restarts, memory, pageMs, load };
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
async function highwayRuns(browser, what) {
  const runs = [];
  for (let i = 0; i < runsOfEach; i++) runs.push(await highway(browser));
  const fps = runs.map((r) => r.fps);
  console.log(`highway 800x480, ${what}: median ${median(fps).toFixed(1)} frames/s ` +
              `(runs ${fps.map((f) => f.toFixed(1))} of ${seconds} s; ${runs.map((r) => r.restarts)} restarts; ` +
              `load average ${runs.map((r) => r.load.map((l) => l.toFixed(0)).join('-'))} on ${os.cpus().length} cores)`);
  console.log(`  the page's share of a frame (game code and WebGL calls): median ${median(runs.map((r) => r.pageMs)).toFixed(2)} ms`);
  return runs;
}

// As a page is shown: at most one frame per display refresh (60 here).
const shown = await highwayRuns(browser, 'frames as shown (goal >= 60; at most one per refresh, 60 here)');
const memory = shown[shown.length - 1].memory;
console.log(`memory: wasm ${mb(memory.wasm)} MB, JS heap ${mb(memory.jsUsed)} MB used of ${mb(memory.jsTotal)} MB`);
await browser.close();

// Without the refresh's cap: how many frames the game could draw, its headroom.
const free = await launch(['--disable-frame-rate-limit', '--disable-gpu-vsync']);
await highwayRuns(free, 'uncapped (headroom over 60)');
await free.close();
