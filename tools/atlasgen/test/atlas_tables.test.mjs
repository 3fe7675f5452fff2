// Checks the committed atlases against what the game expects of them: every sprite it asks
// for is there, every rectangle lies inside its texture with its gutter, no two overlap, and
// the gutters really repeat the sprites' edge pixels.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import { REQUIRED, SLICED, tileSpriteName } from '../src/required_names.mjs';
import { combinationTable, enumerateOutlineValues } from '../src/outline_patterns.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repoRoot = path.resolve(here, '..', '..', '..');
const atlasDir = path.join(repoRoot, 'assets', 'Atlas');
const GUTTER = 2;
const MAX_TEXTURE = 4096;

function loadAtlas(name) {
  const text = fs.readFileSync(path.join(atlasDir, `${name}.json`), 'utf8');
  return { text, json: JSON.parse(text) };
}

function pngSize(file) {
  const header = fs.readFileSync(file).subarray(0, 26);
  assert.equal(header.toString('latin1', 12, 16), 'IHDR', `${file} is not a PNG`);
  return { width: header.readUInt32BE(16), height: header.readUInt32BE(20), colourType: header[25] };
}

describe('outline sprite derivation', () => {
  test('the eight-neighbour enumeration yields the 46 names of the combination table', () => {
    const values = enumerateOutlineValues();
    assert.equal(values.length, 46);
    const table = new Set(combinationTable().values());
    table.delete('0_0');
    assert.deepEqual(new Set(values), table);
  });

  test('corner bits next to a filled side are dropped', () => {
    const table = combinationTable();
    const cases = [['1_15', '1_12'], ['5_7', '5_0'], ['0_9', '0_9'], ['10_15', '10_0'], ['3_15', '3_8'], ['15_15', '15_0']];
    for (const [key, value] of cases) assert.equal(table.get(key), value, key);
  });
});

describe('cell naming rule', () => {
  test('matches the board examples', () => {
    const base = { isMine: false, aroundMineCount: 0, tileMode: 0, useMinimap: false, isEventMap: false, zoomedOut: false };
    const cases = [
      [{ state: 0, tileMode: 1 }, 'block_flag_mode'],
      [{ state: 0, tileMode: 1, zoomedOut: true }, 'block_flag_mode_16'],
      [{ state: 2, tileMode: 1 }, 'block_flag'],
      [{ state: 1, aroundMineCount: 3 }, 'block_3'],
      [{ state: 1, aroundMineCount: 3, zoomedOut: true }, 'block_3_16'],
      [{ state: 1, aroundMineCount: 3, useMinimap: true }, 'block_3_minimap'],
      [{ state: 0, isEventMap: true }, 'block_lock_white'],
      [{ state: 0, isEventMap: true, useMinimap: true }, 'block_lock_minimap'],
      [{ state: 9 }, ''],
      [{ state: 9, useMinimap: true }, '_minimap'],
    ];
    for (const [input, expected] of cases) assert.equal(tileSpriteName({ ...base, ...input }), expected);
  });
});

for (const [name, required] of Object.entries(REQUIRED)) {
  describe(`atlas ${name}`, () => {
    const { text, json } = loadAtlas(name);
    const entries = Object.entries(json.sprites);

    test('image matches the table and stays within the texture limit', () => {
      assert.equal(json.image, `${name}.png`);
      const size = pngSize(path.join(atlasDir, json.image));
      assert.equal(size.width, json.width);
      assert.equal(size.height, json.height);
      assert.equal(size.colourType, 6, 'RGBA');
      assert.ok(json.width <= MAX_TEXTURE && json.height <= MAX_TEXTURE);
    });

    test('holds every required sprite, each name once', () => {
      const missing = required.filter((sprite) => !(sprite in json.sprites));
      assert.deepEqual(missing, []);
      // JSON.parse keeps the last of two equal keys, so count them in the text itself.
      const keys = [...text.matchAll(/^\s{4}("(?:[^"\\]|\\.)*"):/gm)].map((m) => JSON.parse(m[1]));
      assert.equal(keys.length, entries.length);
      assert.equal(new Set(keys).size, keys.length);
    });

    test('rectangles and their gutters lie inside the image and never overlap', () => {
      const boxes = [];
      for (const [sprite, r] of entries) {
        for (const field of ['x', 'y', 'w', 'h']) assert.ok(Number.isInteger(r[field]), `${sprite}.${field}`);
        assert.ok(r.w > 0 && r.h > 0, sprite);
        assert.ok(r.x - GUTTER >= 0 && r.y - GUTTER >= 0, `${sprite} gutter leaves the image`);
        assert.ok(r.x + r.w + GUTTER <= json.width && r.y + r.h + GUTTER <= json.height, `${sprite} leaves the image`);
        boxes.push({ sprite, x0: r.x - GUTTER, y0: r.y - GUTTER, x1: r.x + r.w + GUTTER, y1: r.y + r.h + GUTTER });
      }
      for (let i = 0; i < boxes.length; i++) {
        for (let j = i + 1; j < boxes.length; j++) {
          const a = boxes[i];
          const b = boxes[j];
          const apart = a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
          assert.ok(apart, `${a.sprite} overlaps ${b.sprite}`);
        }
      }
    });

    test('borders are four whole numbers that fit the sprite', () => {
      for (const [sprite, r] of entries) {
        if (!r.border) continue;
        assert.equal(r.border.length, 4, sprite);
        const [l, b, rt, t] = r.border;
        assert.ok(r.border.every((v) => Number.isInteger(v) && v >= 0), sprite);
        assert.ok(l + rt <= r.w && b + t <= r.h, `${sprite} borders wider than the sprite`);
      }
      for (const sprite of SLICED[name] ?? []) {
        const border = json.sprites[sprite].border;
        assert.ok(border && border.some((v) => v > 0), `${sprite} must be sliced`);
      }
    });

    test('gutters repeat the edge pixels', () => {
      const png = PNG.sync.read(fs.readFileSync(path.join(atlasDir, json.image)));
      const pixel = (x, y) => png.data.readUInt32BE((y * png.width + x) * 4);
      for (const [sprite, r] of entries) {
        for (let d = 1; d <= GUTTER; d++) {
          for (let x = r.x; x < r.x + r.w; x++) {
            assert.equal(pixel(x, r.y - d), pixel(x, r.y), `${sprite} top gutter`);
            assert.equal(pixel(x, r.y + r.h - 1 + d), pixel(x, r.y + r.h - 1), `${sprite} bottom gutter`);
          }
          for (let y = r.y; y < r.y + r.h; y++) {
            assert.equal(pixel(r.x - d, y), pixel(r.x, y), `${sprite} left gutter`);
            assert.equal(pixel(r.x + r.w - 1 + d, y), pixel(r.x + r.w - 1, y), `${sprite} right gutter`);
          }
        }
        assert.equal(pixel(r.x - GUTTER, r.y - GUTTER), pixel(r.x, r.y), `${sprite} corner gutter`);
      }
    });
  });
}

test('the board cells are opaque and the empty names are fully transparent', () => {
  const { json } = loadAtlas('Board');
  const png = PNG.sync.read(fs.readFileSync(path.join(atlasDir, json.image)));
  const alphaRange = (r) => {
    let min = 255;
    let max = 0;
    for (let y = r.y; y < r.y + r.h; y++) {
      for (let x = r.x; x < r.x + r.w; x++) {
        const a = png.data[(y * png.width + x) * 4 + 3];
        min = Math.min(min, a);
        max = Math.max(max, a);
      }
    }
    return { min, max };
  };
  for (const empty of ['', '_16', '_minimap']) assert.equal(alphaRange(json.sprites[empty]).max, 0, `"${empty}"`);
  for (const cell of ['block_lock', 'block_0', 'block_8_16', 'block_flag_minimap', 'block_mine_gameover']) {
    assert.equal(alphaRange(json.sprites[cell]).min, 255, cell);
  }
});

test('the README lists every sprite of every atlas', () => {
  const readme = fs.readFileSync(path.join(here, '..', 'README.md'), 'utf8');
  const missing = [];
  for (const name of Object.keys(REQUIRED)) {
    for (const sprite of Object.keys(loadAtlas(name).json.sprites)) {
      const quoted = sprite === '' ? '`""`' : `\`${sprite}\``;
      if (!readme.includes(quoted)) missing.push(`${name}:${sprite}`);
    }
  }
  assert.deepEqual(missing, [], 'run tools/atlasgen/run to refresh the list');
});
