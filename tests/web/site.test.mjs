// The browser build, played in headless Chromium as a phone would: a 390x844 portrait
// viewport at twice the pixel density, touch only. One player's road through the site: the
// first visit (intro, world map, the letter), a nation picked and its board won by touch, the
// best time still there after a reload, the game started from its offline copy with the
// server gone, a damaged save set aside, a second tab turned away. The steps run in order on
// one browser profile, as one player's visits would.
//
// Needs the built site (scripts/web) and a chromium on PATH; skipped without them.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import {
  PHONE, findChromium, siteDir, findControl, gameState, launchBrowser, near, openGame, safeTaps,
  siteBuilt, startSite, touch, waitForState,
} from './browser.mjs';
import { decodePng } from './png.mjs';

const skip = !siteBuilt() ? 'the site is not built (scripts/web)' : !findChromium() ? 'no chromium on PATH' : false;
// CI builds the site and installs chromium first: there a skip would hide a broken build.
if (skip && process.env.QUILLMAP_WEB_TESTS_REQUIRED === '1') throw new Error(`cannot run the browser tests: ${skip}`);

// The colour of a nation not cleared yet, as the world map draws it.
const NOT_CLEARED = [34, 66, 103];
const DATA = '/home/web_user/.local/share/quillmap';
// Nations whose shape stands alone on the portrait map and whose board is small; the first
// one a tap selects is played.
const NATIONS = ['Iceland', 'Cuba', 'NewZealand', 'SriLanka', 'Madagascar'];
// What the game may print while a step damages its saves on purpose.
const EXPECTED_ERRORS = [/Utility: could not load/];
// A board's camera must be this close for a tap to open a cell; farther, a tap zooms in.
const CLICKABLE_CAMERA_SIZE = 2;

describe('the site on a phone', { skip, concurrency: false, timeout: 600000 }, () => {
  let site, browser, context, page, log;
  let wonNation = null;
  let bestTime = null;

  before(async () => {
    site = await startSite();
    browser = await launchBrowser();
    context = await browser.newContext(PHONE);
    ({ page, log } = await openGame(context, site.url));
  });

  after(async () => {
    // What the page printed, for whoever looks into a failure.
    if (log) writeFileSync(join(siteDir, '..', 'browser-test.log'), `${log.lines.join('\n')}\n`);
    await browser?.close();
    await site?.close();
  });

  function unexpectedErrors() {
    return log.errors.filter((line) => !EXPECTED_ERRORS.some((allowed) => allowed.test(line)));
  }

  // QUILLMAP_WEB_TEST_SHOTS=DIR keeps a picture of each step's end there, to look at.
  async function screenshot(name) {
    const shot = await page.screenshot();
    if (process.env.QUILLMAP_WEB_TEST_SHOTS && name) {
      writeFileSync(join(process.env.QUILLMAP_WEB_TEST_SHOTS, `${name}.png`), shot);
    }
    return decodePng(shot);
  }

  function distinctColours(image) {
    const colours = new Set();
    for (let y = 0; y < image.height; y += 16) {
      for (let x = 0; x < image.width; x += 16) colours.add(image.rgb(x, y).join(','));
    }
    return colours.size;
  }

  // Taps the letter until it has typed itself out and folded away.
  async function readTheLetter() {
    const end = Date.now() + 90000;
    for (;;) {
      const state = await gameState(page);
      if (!state.worldMap.popups.includes('IntroLetterPopup')) return;
      assert.ok(Date.now() < end, 'the letter never went away');
      const letter = findControl(state, 'IntroLetterPopup/Frame/Letter');
      if (letter) await touch(page, letter.screen);
      await page.waitForTimeout(1500);
    }
  }

  async function mapReady() {
    return waitForState(page, (s) => s.mode === 'worldmap' && !s.worldMap.bPlayAni &&
      s.worldMap.popups.length === 0, 'the world map to take input', 120000);
  }

  test('the canvas fills the viewport at the device pixel ratio and follows its turns', async () => {
    await waitForState(page, (s) => s.mode === 'worldmap', 'the game to start', 120000);
    const size = () => page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]);
    assert.deepEqual(await size(), [780, 1688, 390, 844]);
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForFunction(() => canvas.width === 1688 && canvas.height === 780);
    await page.setViewportSize(PHONE.viewport);
    await page.waitForFunction(() => canvas.width === 780 && canvas.height === 1688);
  });

  test('the intro shows the logo over the rising map, then the letter comes', async () => {
    const intro = await screenshot('intro');
    assert.equal(intro.width, 780);
    assert.ok(distinctColours(intro) > 20, 'the intro is nearly one flat colour');
    const state = await waitForState(page, (s) => s.worldMap.popups.includes('IntroLetterPopup'),
      'the letter of the first launch', 120000);
    assert.equal(state.worldMap.viewedLetter, true);
  });

  test('the world map shows the nations in their colour once the letter is read', async () => {
    await readTheLetter();
    const state = await mapReady();
    const image = await screenshot('map');
    assert.ok(distinctColours(image) > 20, 'the map is nearly one flat colour');
    // Held upright the map fills the screen's height, so only a part of the world is in view:
    // the large nations of that part.
    const big = ['Australia', 'Brazil', 'Russia', 'Canada', 'China', 'Algeria', 'Argentina', 'Libya', 'Niger',
                 'Chad', 'Mali', 'Sudan', 'Egypt', 'Kazakhstan', 'SaudiArabia', 'Iran', 'India', 'Ukraine'];
    const onScreen = big.filter((key) => state.worldMap.nations[key]?.onScreen);
    assert.ok(onScreen.length >= 3, `too few large nations on screen: ${onScreen}`);
    const drawn = onScreen.filter((key) => near(image.rgb(...state.worldMap.nations[key].screen), NOT_CLEARED, 40));
    assert.ok(drawn.length >= Math.ceil(onScreen.length / 2),
      `nations not in their colour: ${onScreen.map((key) => `${key} ${image.rgb(...state.worldMap.nations[key].screen)}`)}`);
  });

  test('a nation picked by touch is won by touch, and its best time is kept', async () => {
    let state = await gameState(page);
    for (const key of NATIONS) {
      await touch(page, state.worldMap.nations[key].screen);
      state = await waitForState(page, (s) => s.worldMap.infoPanelShown, 'the nation panel', 15000).catch(() => null);
      if (state?.worldMap.infoPanelNation === key) break;
      state = await gameState(page);
    }
    wonNation = state.worldMap.infoPanelNation;
    assert.ok(NATIONS.includes(wonNation), `no nation of ${NATIONS} could be picked (got ${wonNation})`);
    await page.waitForTimeout(1000);  // the panel settles
    state = await gameState(page);
    await touch(page, findControl(state, 'NationInfoUI/mapInfoObject/Start Button').screen);

    state = await waitForState(page, (s) => s.mode === 'board' && s.board?.cells?.length > 0 &&
      s.board.mode === 'Normal', 'the board', 60000);
    await page.waitForTimeout(2000);  // the board reveals itself
    // A zoomed-out board first zooms in where it is tapped, and a close one shows only a part
    // of the board: the safe cells in sight are tapped; with none in sight the board is zoomed
    // out with its own button and the next tap zooms in on a cell. The cells' places are read
    // again after every round.
    const end = Date.now() + 300000;
    const inSight = (cell) => cell.screen[0] > 30 && cell.screen[0] < 750 &&
      cell.screen[1] > 320 && cell.screen[1] < 1400;
    for (;;) {
      state = await gameState(page);
      if (state.board.isSuccess || state.popups.includes('SuccessPopup')) break;
      assert.ok(Date.now() < end, `the board was not won in time: ${JSON.stringify(state.board.counters)}`);
      assert.notEqual(state.board.mode, 'Fail', 'a tap hit a mine');
      const taps = safeTaps(state.board.cells);
      assert.ok(taps.length > 0, 'no cell left to open, yet the board is not won');
      const zoomOut = findControl(state, 'Zoom Out Button');
      const close = state.board.cameraSize <= (state.board.minClickableCameraSize ?? CLICKABLE_CAMERA_SIZE);
      const visible = taps.filter(inSight);
      if (process.env.QUILLMAP_WEB_TEST_VERBOSE) {
        console.log(`board: camera ${state.board.cameraSize.toFixed(2)} open ${state.board.counters.open} ` +
          `safe taps ${taps.length}, in sight ${visible.length}, first touch ${state.board.firstTouch}`);
      }
      if (close && visible.length > 0) {
        // Opening cells leaves the camera where it is: every safe cell in sight is tapped
        // from one reading (the list already leaves out what the earlier taps open). The
        // first opening may move mines away from it, so it goes alone.
        for (const cell of state.board.firstTouch ? visible : visible.slice(0, 1)) {
          await touch(page, cell.screen, 120);
          await page.waitForTimeout(120);
        }
      } else if (close && zoomOut) {
        await touch(page, zoomOut.screen);
      } else {
        await touch(page, (visible[0] ?? taps[0]).screen);
      }
      await page.waitForTimeout(900);
    }
    state = await waitForState(page, (s) => s.popups.includes('SuccessPopup'), 'the success popup', 30000);
    await page.waitForTimeout(1500);
    await screenshot('won');
    const record = state.clearData.find((entry) => entry.times?.length > 0) ?? state.clearData[0];
    assert.ok(record && record.times.length > 0, `no best time saved: ${JSON.stringify(state.clearData)}`);
    bestTime = record.times[0];
    assert.deepEqual(unexpectedErrors(), []);
  });

  test('the best time survives a reload', async (t) => {
    if (bestTime === null) {
      t.skip('no board was won');
      return;
    }
    // The page writes its saves to IndexedDB right after they are made; a reload must find
    // them without any wait of its own.
    await page.evaluate(() => quillmapShell.savesWritten());
    await page.reload();
    const state = await mapReady();
    const times = state.worldMap.nations[wonNation].bestTimes.flat();
    assert.ok(times.includes(bestTime), `${wonNation} keeps ${JSON.stringify(times)}, not ${bestTime}`);
    assert.equal(state.worldMap.nations[wonNation].colourState, 'cleared');
  });

  test('the game starts and plays from its offline copy when the server is gone', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 })
      .catch(() => page.reload());
    site.setOffline(true);
    try {
      await page.reload();
      const state = await mapReady();
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller !== null), true);
      // Still a game: a nation can be picked.
      await touch(page, state.worldMap.nations[wonNation].screen);
      await waitForState(page, (s) => s.worldMap.infoPanelShown, 'the nation panel offline', 15000);
    } finally {
      site.setOffline(false);
    }
  });

  test('a damaged save is set aside and the game starts as before', async () => {
    const key = await page.evaluate((data) => {
      const names = Module.FS.readdir(data).filter((name) => !name.startsWith('.') && !name.includes('.'));
      const victim = names.find((name) => /Level|level/.test(name)) ?? names[0];
      Module.FS.writeFile(`${data}/${victim}`, new Uint8Array([0xff, 0xfe, 0x00, 0x9c, 0x80]));
      quillmapShell.syncSaves();
      return victim;
    }, DATA);
    assert.ok(key, 'no saved key to damage');
    await page.evaluate(() => quillmapShell.savesWritten());
    await page.reload();
    await waitForState(page, (s) => s.mode === 'worldmap', 'the game after the damage', 120000);
    const names = await page.evaluate((data) => Module.FS.readdir(data), DATA);
    assert.ok(names.includes(`${key}.corrupt`), `${key} was not set aside: ${names}`);
    assert.ok(log.errors.some((line) => line.includes(`could not load '${key}'`)), 'the damage was not reported');
  });

  test('a second tab says that the game is open elsewhere', async () => {
    const second = await context.newPage();
    await second.goto(site.url);
    await second.waitForFunction(() => /already open/.test(document.getElementById('status').textContent));
    assert.equal(await second.evaluate(() => typeof globalThis.Module), 'undefined');
    await second.close();
  });

  test('the browser\'s back button is the game\'s back key', async () => {
    await mapReady();
    await page.goBack();
    const state = await waitForState(page, (s) => s.worldMap.popups.length > 0, 'the back key\'s popup', 15000);
    assert.deepEqual(state.worldMap.popups, ['ExitPopup']);
    assert.equal(new URL(page.url()).origin, new URL(site.url).origin, 'back left the game');
  });

  test('the map\'s picture is shared as a PNG download where the browser cannot share files', async () => {
    if ((await gameState(page)).worldMap.popups.length > 0) await page.goBack();  // the back key closes it
    let state = await mapReady();
    // The share popup takes the picture, its share button opens the sheet of targets.
    await touch(page, findControl(state, 'worldMapUi/Share Button').screen);
    state = await waitForState(page, (s) => findControl(s, 'SharePopup/Body/CameraButton'), 'the share popup', 20000);
    await touch(page, findControl(state, 'SharePopup/Body/CameraButton').screen);
    state = await waitForState(page, (s) => findControl(s, 'SharePopup/Body/ShareButton'), 'the picture', 20000);
    await page.waitForTimeout(500);
    await touch(page, findControl(state, 'SharePopup/Body/ShareButton').screen);
    state = await waitForState(page, (s) => findControl(s, 'OpenButton'), 'the share sheet', 20000);
    const canShareFiles = await page.evaluate(() => typeof navigator.canShare === 'function' &&
      navigator.canShare({ files: [new File([new Uint8Array(1)], 'x.png', { type: 'image/png' })] }));
    assert.equal(canShareFiles, false, 'this browser shares files: the download is not what it does');
    const downloading = page.waitForEvent('download', { timeout: 20000 });
    await touch(page, findControl(state, 'OpenButton').screen);
    const download = await downloading;
    assert.match(download.suggestedFilename(), /^quillmap-\d{8}-\d{6}(-\d+)?\.png$/);
    const chunks = [];
    for await (const chunk of await download.createReadStream()) chunks.push(chunk);
    const picture = decodePng(Buffer.concat(chunks));
    assert.ok(picture.width > 100 && picture.height > 100, `a ${picture.width}x${picture.height} picture`);
  });

  test('nothing printed a console error', () => {
    assert.deepEqual(unexpectedErrors(), []);
  });
});

describe('a new build on the server', { skip, timeout: 240000 }, () => {
  test('replaces the offline copy of the old one in the players\' browsers', async () => {
    const copy = mkdtempSync(join(tmpdir(), 'quillmap-site-'));
    cpSync(siteDir, copy, { recursive: true });
    const site = await startSite(copy);
    const browser = await launchBrowser();
    try {
      const context = await browser.newContext(PHONE);
      const { page } = await openGame(context, site.url);
      await waitForState(page, (s) => s.mode === 'worldmap', 'the game to start', 120000);
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cachesOf = () => page.evaluate(() => caches.keys());
      const oldVersion = /const VERSION = '([0-9a-f]+)'/.exec(readFileSync(join(copy, 'sw.js'), 'utf8'))[1];
      assert.deepEqual(await cachesOf(), [`quillmap-${oldVersion}`]);

      // The next build: a file of the page changed, so the service worker's version did too.
      const newVersion = oldVersion.split('').reverse().join('');
      const marker = '<!-- the next build -->';
      writeFileSync(join(copy, 'index.html'), readFileSync(join(copy, 'index.html'), 'utf8') + marker);
      writeFileSync(join(copy, 'sw.js'), readFileSync(join(copy, 'sw.js'), 'utf8').replace(oldVersion, newVersion));

      // A visit finds the new worker; it fills its cache, takes over and drops the old one,
      // while the player goes on with the build already running.
      await page.reload();
      const end = Date.now() + 90000;
      while ((await cachesOf()).join() !== `quillmap-${newVersion}`) {
        assert.ok(Date.now() < end, `the new build never arrived; caches ${await cachesOf()}`);
        await page.waitForTimeout(500);
      }
      // The next visit is the new build, from the new cache.
      await page.reload();
      const html = await page.evaluate(() => fetch('./').then((response) => response.text()));
      assert.ok(html.includes(marker), 'the page is still the old build');
      await waitForState(page, (s) => s.mode === 'worldmap', 'the new build to start', 120000);
      assert.deepEqual(await cachesOf(), [`quillmap-${newVersion}`]);
    } finally {
      await browser.close();
      await site.close();
      rmSync(copy, { recursive: true, force: true });
    }
  });
});
