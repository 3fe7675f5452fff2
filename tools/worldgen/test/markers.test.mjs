// Markers of tiny nations that land on top of each other are moved apart until each has a
// spot where it alone wins the pick; the committed layout gives every nation such a spot.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { separateMarkers, hasOwnSpot, shapesFromLayout, opaqueArea, OWN_SPOT, MAX_MOVE } from '../src/markers.mjs';
// Reading the committed pictures needs the tool's npm packages; without them that test skips
// and the others still run.
const png = await import('../src/png.mjs').catch(() => null);

// A round blob of the given diameter in a square picture, centred on (cx, cy) (y down).
function blob(key, cx, cy, diameter, movable = true) {
  const size = diameter + 4;
  const mask = new Uint8Array(size * size);
  const r = diameter / 2;
  for (let j = 0; j < size; j++) {
    for (let i = 0; i < size; i++) mask[j * size + i] = (i + 0.5 - size / 2) ** 2 + (j + 0.5 - size / 2) ** 2 <= r * r ? 1 : 0;
  }
  return { key, left: cx - size / 2, top: cy - size / 2, width: size, height: size, mask, movable };
}

function withAreas(shapes) {
  for (const s of shapes) s.area = opaqueArea(s);
  return shapes;
}

test('markers on the same spot or a unit apart each get a spot of their own, close by', () => {
  const cases = [
    { what: 'two on the same spot', at: [[0, 0], [0, 0]] },
    { what: 'three in a column a unit apart', at: [[0, -1], [0, 0], [0, 1]] },
    { what: 'three on the same spot', at: [[0, 0], [0, 0], [0, 0]] },
  ];
  for (const c of cases) {
    const shapes = c.at.map(([x, y], i) => blob(`M${i}`, 100 + x, 100 + y, 12));
    const before = shapes.map((s) => [s.left, s.top]);
    const moves = separateMarkers(shapes);
    assert.ok(moves.length >= 1, c.what);
    for (const [i, s] of shapes.entries()) {
      assert.ok(hasOwnSpot(shapes, s), `${c.what}: ${s.key} has no spot of its own`);
      assert.ok(Math.hypot(s.left - before[i][0], s.top - before[i][1]) <= MAX_MOVE, `${c.what}: ${s.key} moved too far`);
    }
    // The moves reported are the moves made.
    for (const m of moves) {
      const i = shapes.findIndex((s) => s.key === m.key);
      assert.deepEqual([shapes[i].left - before[i][0], shapes[i].top - before[i][1]], [m.dx, m.dy], c.what);
    }
    // Deterministic: the same input moves the same way.
    assert.deepEqual(separateMarkers(c.at.map(([x, y], i) => blob(`M${i}`, 100 + x, 100 + y, 12))), moves, c.what);
  }
});

test('an enclave and markers that already have their spots stay put', () => {
  const shapes = [blob('Around', 100, 100, 60, false), blob('Enclave', 100, 100, 12), blob('Apart', 130, 100, 12)];
  assert.deepEqual(separateMarkers(shapes), []);
});

test('a shape that cannot move and has no spot of its own fails the build', () => {
  // A large shape wholly under a smaller one of nearly its size cannot be helped by moving
  // markers, and must not pass unnoticed.
  const shapes = [blob('Big', 100, 100, 14, false), blob('Small', 100, 100, 12, false)];
  assert.throws(() => separateMarkers(shapes), /Big has no spot of its own/);
});

test('a thin island needs a spot only as wide as itself', () => {
  const size = 20;
  const mask = new Uint8Array(size * size);
  for (let j = 2; j < 18; j++) for (let i = 9; i < 12; i++) mask[j * size + i] = 1;
  const thin = { key: 'Thin', left: 0, top: 0, width: size, height: size, mask, movable: true };
  assert.ok(hasOwnSpot(withAreas([thin]), thin));
});

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const assets = path.join(repo, 'assets');
const layoutFile = path.join(assets, 'Layout', 'World.json');

const skipReal = (!fs.existsSync(layoutFile) && 'no layout') || (png === null && 'npm packages not installed (run tools/worldgen/run)');

test('every nation of the committed layout has a spot of its own', { skip: skipReal }, () => {
  const layout = JSON.parse(fs.readFileSync(layoutFile, 'utf8'));
  const shapes = withAreas(
    shapesFromLayout(layout, (key) => png.readPng(path.join(assets, 'Texture', 'World', 'Cover', `${key}.png`)), () => false),
  );
  assert.equal(shapes.length, 234);
  const without = shapes.filter((s) => !hasOwnSpot(shapes, s, OWN_SPOT)).map((s) => s.key);
  assert.deepEqual(without, []);
});
