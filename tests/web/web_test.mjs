// The browser build in headless Chromium, played as a player would: by touch
// on a phone-sized page, by mouse on a desktop-sized one. QV_WEB_BASE is the
// address scripts/web-test serves build-web/ at; QV_WEB_OUT keeps pictures.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, afterEach, before, describe, test } from 'node:test';

import { click, closePages, desktopView, dump, launch, openPage, phoneView, pointOf, touchTap, waitDump, waitReady }
  from './browser.mjs';

const base = process.env.QV_WEB_BASE ?? 'http://127.0.0.1:8080';
const out = process.env.QV_WEB_OUT ?? 'build-web/test-output';
fs.mkdirSync(out, { recursive: true });
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const playerX = (d) => d.state.thisPosition[0];

let browser;
before(async () => (browser = await launch()));
after(async () => browser?.close());
// Whatever a test's outcome, its pages stop: a page left running slows the next.
afterEach(closePages);

// Through the consent and the first-launch bonus to the main menu, by touch.
async function toMenu(page, tap) {
  await waitDump(page, (d) => d.active.includes('privacyAcceptBtn'), 'the consent prompt');
  await tap(page, 'privacyAcceptBtn');
  await waitDump(page, (d) => d.scene === 'MainMenu', 'the main menu');
  const d = await waitDump(page, (d) => d.active.includes('BonusOk') || d.active.includes('Play'), 'the menu');
  if (d.active.includes('BonusOk')) {
    await tap(page, 'BonusOk');
    await waitDump(page, (d) => !d.active.includes('BonusOk'), 'the bonus panel to close');
  }
}

async function tilt(page, screenX) {
  // The phone held in landscape to the left (angle 90): the screen's x is the
  // device's -y, so lowering the screen's right edge reads +y on the sensor.
  await page.evaluate((s) => {
    const g = 9.80665, angle = screen.orientation ? screen.orientation.angle : 0;
    const [x, y] = angle === 90 ? [0, s * g] : angle === 270 ? [0, -s * g] : [-s * g, 0];
    window.dispatchEvent(new DeviceMotionEvent('devicemotion', {
      accelerationIncludingGravity: { x, y, z: Math.sqrt(Math.max(0, 1 - s * s)) * g },
    }));
  }, screenX);
}

// The page as the browser shows it when the player switches away (or back).
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

describe('the page', () => {
  for (const [what, view] of [['800 x 480', desktopView], ['a phone in landscape', phoneView]]) {
    test(`loads at ${what} with no console errors, its picture 5:3 at the device's pixels`, async () => {
      const { page, log } = await openPage(browser, base, '', { view });
      await waitReady(page);
      await waitDump(page, (d) => d.frame > 30, 'thirty frames');
      const size = await page.evaluate(() => [canvas.width, canvas.height]);
      assert.deepEqual(size, [view.width * view.deviceScaleFactor, view.height * view.deviceScaleFactor]);
      const box = (await dump(page)).page.view;
      assert.ok(Math.abs(box[2] / box[3] - 5 / 3) < 0.01, `picture ${box}`);
      assert.equal(box[1] + box[3], size[1], 'the picture fills the height');
      assert.equal(box[0] * 2 + box[2], size[0], 'bars on both sides alike');
      assert.deepEqual(log.errors, []);
    });
  }

  test('without WebGL 2 says so instead of showing a blank canvas', async () => {
    const { page } = await openPage(browser, base, '', {
      before: (p) => p.evaluateOnNewDocument(() => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : get.call(this, kind, ...rest);
        };
      }),
    });
    await page.waitForFunction(() => window.quorvane && window.quorvane.error, { timeout: 10000 });
    const shown = await page.$eval('#message', (m) => [getComputedStyle(m).display, m.textContent]);
    assert.equal(shown[0], 'flex');
    assert.match(shown[1], /needs WebGL 2/);
  });
});

describe('a player on a phone', () => {
  test('accepts the consent, chooses a vehicle and the highway, steers by tilt, brakes, pauses, crashes and plays again',
       async () => {
    const { page, log } = await openPage(browser, base, '?seed=3', { view: phoneView });
    await waitReady(page);
    await toMenu(page, touchTap);
    await touchTap(page, 'Play');
    await waitDump(page, (d) => d.active.includes('play'), 'the vehicle selection');
    await touchTap(page, 'play');
    await waitDump(page, (d) => d.active.includes('highway'), 'the level choice');
    await touchTap(page, 'highway');
    let d = await waitDump(page, (d) => d.scene === 'highWayGameplay' && d.state.thisPosition, 'the highway');
    assert.ok('tiltText' in d.texts && !('tiltKeys' in d.texts), 'a phone is told to tilt, and of no keys');

    // Tilt steers: the vehicle's x follows the sign of the reading.
    await tilt(page, 0.5);
    const x0 = playerX(d);
    d = await waitDump(page, (d) => playerX(d) > x0 + 1, 'the vehicle to move right');
    await tilt(page, -0.5);
    const x1 = playerX(d);
    await waitDump(page, (d) => playerX(d) < x1 - 1, 'the vehicle to move left');
    await tilt(page, 0);

    // One thumb holds the brake while the other taps pause: each finger is a
    // pointer of its own, so lifting the second lets go of nothing the first holds.
    const brake = await pointOf(page, 'BrakeButton');
    const thumb = await page.touchscreen.touchStart(brake.x, brake.y);
    await waitDump(page, (d) => d.state.isBrakesOn === true, 'the brake');
    const pause = await pointOf(page, 'pauseIngame');
    const other = await page.touchscreen.touchStart(pause.x, pause.y);
    await sleep(60);
    await other.end();
    d = await waitDump(page, (d) => d.timeScale === 0 && d.active.includes('resume'), 'the pause menu');
    assert.equal(d.state.isBrakesOn, true, 'the brake is still held by the first thumb');
    await thumb.end();
    await waitDump(page, (d) => d.state.isBrakesOn === false, 'the brake to be let go');
    await touchTap(page, 'resume');
    await waitDump(page, (d) => d.timeScale === 1, 'the run to go on');

    // Straight on until the traffic ends the run; then the end panel's play again.
    d = await waitDump(page, (d) => d.state.isGameEnded === true, 'the crash', 60000);
    await waitDump(page, (d) => d.active.includes('PlayAgain'), 'the end panel');
    // An interstitial comes after every run; the back key closes it once its
    // close button works (3 s), and the end panel is there under it.
    await waitDump(page, (d) => d.ads.some((a) => a.call === 'show'), 'the interstitial');
    await waitDump(page, async () => {
      await page.keyboard.press('Escape');
      return JSON.stringify((await dump(page)).analytics).includes('OnVantorAdsShowComplete');
    }, 'the interstitial to close', 20000);
    await touchTap(page, 'PlayAgain');
    await waitDump(page, (d) => d.scene === 'highWayGameplay' && d.state.isGameEnded === false &&
                                d.state.distanceTravelled < 20, 'a new run');
    assert.deepEqual(log.errors, []);
  });

  test('keeps coins and purchases over a reload, a write made just before it included', async () => {
    const { page } = await openPage(browser, base, '?scene=MainMenu', { view: desktopView });
    await waitReady(page);
    await toMenu(page, click).catch(() => {});
    await waitDump(page, (d) => d.active.includes('Play'), 'the menu');
    await click(page, 'Play');
    await waitDump(page, (d) => d.active.includes('next'), 'the vehicle selection');
    await page.keyboard.press('KeyP');  // 999999 coins
    await waitDump(page, (d) => d.settings.TotalCoins >= 999999, 'the coins');
    await click(page, 'next');
    await click(page, 'buycar');
    await click(page, 'YES');
    const bought = await waitDump(page, (d) => d.settings.iscar1Purchased === 1, 'the purchase');
    // Acknowledged: the page has the write in its persistent store.
    await page.waitForFunction(() => window.quorvane.settled(), { timeout: 5000 });
    await page.reload({ waitUntil: 'load' });
    await waitReady(page);
    const d = await waitDump(page, (d) => d.frame > 2, 'the reloaded game');
    assert.equal(d.settings.iscar1Purchased, 1);
    assert.equal(d.settings.TotalCoins, bought.settings.TotalCoins);
  });

  test('leaves a menu by the back gesture, which walks the page history', async () => {
    const { page } = await openPage(browser, base, '', { view: phoneView });
    await waitReady(page);
    await toMenu(page, touchTap);
    await touchTap(page, 'Play');
    await waitDump(page, (d) => d.active.includes('next'), 'the vehicle selection');
    await page.evaluate(() => history.back());
    await waitDump(page, (d) => d.active.includes('Play') && !d.active.includes('next'), 'the menu again');
    // Still the game's page, with the entry for the next back gesture in place.
    assert.equal(await page.evaluate(() => history.state?.quorvane), true);
    assert.match(page.url(), /quorvane\.html/);
  });

  test('pauses while the page is hidden or the phone upright, and goes on when it shows again', async () => {
    const { page } = await openPage(browser, base, '?scene=highWayGameplay&seed=5', { view: phoneView });
    await waitReady(page);
    await waitDump(page, (d) => d.frame > 20, 'the run');
    await setHidden(page, true);
    const hidden = await waitDump(page, (d) => d.page.paused, 'the pause');
    await sleep(500);
    assert.equal((await dump(page)).frame, hidden.frame, 'no frame while hidden');
    await setHidden(page, false);
    const shown = await waitDump(page, (d) => !d.page.paused && d.frame > hidden.frame + 10, 'the game to go on');

    // Held upright, the phone shows the picture asking to turn it, and the game waits behind it.
    await page.setViewport({ ...phoneView, width: phoneView.height, height: phoneView.width, isLandscape: false });
    const upright = await waitDump(page, (d) => d.page.paused, 'the pause while upright');
    assert.ok(upright.frame >= shown.frame);
    assert.equal(await page.$eval('#turn', (t) => getComputedStyle(t).display), 'flex');
    await sleep(500);
    assert.equal((await dump(page)).frame, upright.frame, 'no frame while upright');
    // A tap on the picture is the page's first tap: sound starts, the back gesture's entry is pushed.
    await page.touchscreen.tap(phoneView.height / 2, phoneView.width / 2);
    await page.waitForFunction(() => Module.qvAudio.ctx !== null && history.state?.quorvane === true, { timeout: 5000 });
    await page.setViewport(phoneView);
    await waitDump(page, (d) => !d.page.paused && d.frame > upright.frame + 10, 'the game to go on once turned');
  });
});

describe('a browser that refuses storage', () => {
  test('gets one notice and a game that keeps its settings for the session', async () => {
    const { page, log } = await openPage(browser, base, '', {
      before: (p) => p.evaluateOnNewDocument(() => Object.defineProperty(window, 'indexedDB', { value: undefined })),
    });
    await waitReady(page);
    await toMenu(page, click);
    const d = await waitDump(page, (d) => d.settings.PrivacyPolicyAccepted === 1, 'the consent to be kept');
    const shown = await page.evaluate(() => [window.quorvane.notices, getComputedStyle(document.getElementById('notice')).display]);
    assert.equal(shown[0].length, 1, JSON.stringify(shown[0]));
    assert.match(shown[0][0], /does not let the page store/);
    assert.equal(shown[1], 'block');
    assert.ok(d.active.includes('Play'), 'the menu plays on');
    assert.deepEqual(log.errors, []);
  });
});

describe('the analytics file', () => {
  test('lives in the persistent store and starts anew past its cap, as in the window game', async () => {
    const file = '/data/analytics.jsonl';
    const cap = 1 << 20;  // JsonlAnalytics::kRotateBytes
    const sizes = (page) => page.evaluate((f) => {
      const size = (p) => { try { return FS.stat(p).size; } catch { return -1; } };
      return { now: size(f), older: size(f + '.1') };
    }, file);
    // Hidden, the game runs no frame: the file is filled to just under its cap
    // as years of play would leave it, and stored.
    const { page } = await openPage(browser, base, '?scene=MainMenu', { view: desktopView });
    await waitReady(page);
    await waitDump(page, (d) => d.frame > 5, 'the menu');
    await setHidden(page, true);
    await waitDump(page, (d) => d.page.paused, 'the pause');
    const filled = await page.evaluate(async (f, cap) => {
      const line = JSON.stringify({ time_ms: 1, name: 'earlier', params: {} }) + '\n';
      const text = line.repeat(Math.floor((cap - 8) / line.length));
      FS.writeFile(f, text);
      Module.qvStorage.sync();
      return text.length;
    }, file, cap);
    await page.waitForFunction(() => window.quorvane.settled(), { timeout: 5000 });

    // The next launch's first event does not fit: the full file is kept whole
    // as the older one and a new one begins, both on the persistent store.
    await page.reload({ waitUntil: 'load' });
    await waitReady(page);
    await waitDump(page, (d) => d.frame > 5, 'the reloaded game');
    const after = await sizes(page);
    assert.equal(after.older, filled, 'the older file is the full one');
    assert.ok(after.now > 0 && after.now < 64 * 1024, `the new file: ${after.now} bytes`);
    const lines = new TextDecoder().decode(new Uint8Array(await page.evaluate((f) => window.quorvane.readFile(f), file)))
      .trim().split('\n').map((l) => JSON.parse(l));
    assert.ok(lines.every((l) => l.name !== 'earlier'), 'nothing of the full file in the new one');

    await setHidden(page, true);
    await waitDump(page, (d) => d.page.paused, 'the pause');
    await page.waitForFunction(() => window.quorvane.settled(), { timeout: 5000 });
    await page.reload({ waitUntil: 'load' });
    await waitReady(page);
    const again = await sizes(page);
    assert.equal(again.older, filled, 'the older file is still stored');
    assert.ok(again.now >= after.now, `the new file is still stored: ${again.now} bytes`);
    assert.ok(again.now + again.older <= 2 * cap, 'at most twice the cap in all');
  });
});

describe('the highway picture', () => {
  test('at 10 s shows the window game\'s scene for the same seed', async () => {
    const query = '?scene=highWayGameplay&seed=3&dt=0.016666666666666666&shot=/tmp/highway.png&shotAt=10';
    const { page } = await openPage(browser, base, query, { view: desktopView });
    await waitReady(page);
    // A computer's page names the keys, as the window does.
    const start = await waitDump(page, (d) => d.scene === 'highWayGameplay' && d.frame > 2, 'the highway');
    assert.ok('tiltKeys' in start.texts, JSON.stringify(Object.keys(start.texts)));
    await page.waitForFunction(() => { try { return FS.stat('/tmp/highway.png').size > 0; } catch { return false; } },
                               { timeout: 60000 });
    const web = path.join(out, 'highway-web.png');
    fs.writeFileSync(web, Buffer.from(await page.evaluate(() => window.quorvane.readFile('/tmp/highway.png'))));
    const native = path.join(out, 'highway-window.png');
    const data = fs.mkdtempSync('/tmp/qv-web-native-');
    execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x800x24', process.env.QV_NATIVE ?? 'build/quorvane',
                              '--data-dir', data, '--scene', 'highWayGameplay', '--seed', '3', '--screenshot', native,
                              '--at', '10'], { stdio: 'inherit', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
    fs.rmSync(data, { recursive: true, force: true });
    // Two software rasterisers: the same scene, not the same bits.
    let rmse = '';
    try {
      execFileSync('compare', ['-metric', 'RMSE', web, native, 'null:'], { encoding: 'utf8', stdio: 'pipe' });
    } catch (e) {
      rmse = String(e.stderr);
    }
    const normalised = Number((/\(([0-9.e-]+)\)/.exec(rmse) ?? [0, '0'])[1]);
    assert.ok(normalised < 0.04, `pictures differ: RMSE ${rmse}`);
  });
});

describe('a failing ad server', () => {
  test('leaves every format without ads and the game playing on', async () => {
    const { page } = await openPage(browser, base, '?adServer=http://127.0.0.1:9', { view: desktopView });
    await waitReady(page);
    // The probe and the three configuration requests go out and fail.
    const d = await waitDump(page, (d) => (d.http ?? []).length >= 4, 'the configuration requests');
    assert.ok(d.http.every((r) => r.url.startsWith('http://127.0.0.1:9/')), JSON.stringify(d.http));
    await toMenu(page, click);
    await sleep(1500);
    const menu = await dump(page);
    assert.equal(menu.scene, 'MainMenu');
    assert.ok(!menu.ads.some((a) => a.call.startsWith('banner')), JSON.stringify(menu.ads));
  });
});
