// What the browser tests share: Debian's chromium driven by playwright-core against the built
// site served on 127.0.0.1, a phone-sized touch page, and the game's own state (the page's
// quillmapShell.state(), the same dump as --dump-state) to find where things are on screen.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveSite } from './serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const repoRoot = resolve(here, '..', '..');
export const siteDir = process.env.QUILLMAP_SITE_DIR || join(repoRoot, 'build-web', 'site');

export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };

// The browser found on PATH (or named by CHROMIUM); null when there is none.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      const found = execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
      if (found) return found;
    } catch { /* not this one */ }
  }
  return null;
}

export function siteBuilt() {
  return existsSync(join(siteDir, 'quillmap.wasm')) && existsSync(join(siteDir, 'index.html'));
}

export async function startSite(dir = siteDir) {
  const state = { offline: false };
  const server = await serveSite(dir, 0, { offline: () => state.offline });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    setOffline(on) { state.offline = on; },
    close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(done); }),
  };
}

export async function launchBrowser() {
  return chromium.launch({
    executablePath: findChromium(),
    // WebGL2 in software: these machines have no GPU.
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--disable-background-networking', '--disable-component-update', '--no-first-run',
           '--disable-sync', '--disable-features=Translate,MediaRouter'],
  });
}

// A page that records what the console and the page say.
export async function openGame(context, url) {
  const page = await context.newPage();
  const log = { errors: [], lines: [] };
  page.on('console', (message) => {
    log.lines.push(`${message.type()}: ${message.text()}`);
    if (message.type() === 'error') log.errors.push(message.text());
  });
  page.on('pageerror', (error) => log.errors.push(`page error: ${error.message}`));
  await page.goto(url);
  return { page, log };
}

export async function gameState(page) {
  return page.evaluate(() => (globalThis.quillmapShell && quillmapShell.ready ? quillmapShell.state() : null));
}

// Polls the game's state until test(state) holds; fails with the last state seen.
export async function waitForState(page, test, what, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  let state = null;
  while (Date.now() < end) {
    state = await gameState(page);
    if (state && test(state)) return state;
    await page.waitForTimeout(200);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(state)?.slice(0, 2000)}`);
}

// A touch where the game says something is: its window pixels from the top-left, turned
// into the page's CSS pixels. The finger stays down for a tenth of a second, as a real tap
// does, so the game sees it go down and come up in different frames.
const sessions = new WeakMap();
export async function touch(page, screen, holdMs = 100) {
  const ratio = await page.evaluate(() => quillmapShell.pixelRatio());
  let session = sessions.get(page);
  if (!session) {
    session = await page.context().newCDPSession(page);
    sessions.set(page, session);
  }
  const point = { x: screen[0] / ratio, y: screen[1] / ratio, id: 1, radiusX: 4, radiusY: 4, force: 1 };
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await page.waitForTimeout(holdMs);
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// A control of the state whose path holds `inPath` (and, if given, that shows the text or
// sprite); null when none is on screen.
export function findControl(state, inPath, textOrSprite) {
  for (const control of state.controls || []) {
    if (!control.path.includes(inPath)) continue;
    if (!textOrSprite) return control;
    if ([...control.texts, ...control.sprites].includes(textOrSprite)) return control;
  }
  return null;
}

// The taps that open every safe cell not open yet: a tap on a cell with no mine around opens
// its neighbours too, so those are not tapped again.
export function safeTaps(cells) {
  const key = (x, y) => `${x},${y}`;
  const byKey = new Map(cells.map((cell) => [key(cell.x, cell.y), cell]));
  const open = new Set(cells.filter((cell) => cell.state === 'Open').map((cell) => key(cell.x, cell.y)));
  const taps = [];
  for (const cell of cells) {
    const at = key(cell.x, cell.y);
    if (cell.mine || open.has(at)) continue;
    taps.push(cell);
    const todo = [cell];
    while (todo.length) {
      const next = todo.pop();
      const k = key(next.x, next.y);
      if (!next || next.mine || open.has(k)) continue;
      open.add(k);
      if (next.around !== 0) continue;
      for (let dx = -1; dx <= 1; dx++) {
        for (let dy = -1; dy <= 1; dy++) {
          const neighbour = byKey.get(key(next.x + dx, next.y + dy));
          if (neighbour) todo.push(neighbour);
        }
      }
    }
  }
  return taps;
}

export function near(seen, expected, tolerance) {
  return seen.every((value, i) => Math.abs(value - expected[i]) <= tolerance);
}
