// Checks the committed world assets against each other: the tables, every board file, the
// nation pictures and the layout must agree, or the game meets a nation it cannot show or play.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const assets = path.join(repo, 'assets');
const have = fs.existsSync(path.join(assets, 'CSV', 'World', 'NationInfoData.csv'));

function readCsv(file) {
  const text = fs.readFileSync(file, 'utf8');
  assert.ok(!text.includes('\r'), `${file} has CR line endings`);
  const [header, ...lines] = text.trimEnd().split('\n');
  const names = header.split(',');
  return { names, rows: lines.map((l) => Object.fromEntries(l.split(',').map((v, i) => [names[i], v]))) };
}

// PNG width and height from the IHDR chunk.
function pngSize(file) {
  const b = fs.readFileSync(file);
  assert.equal(b.toString('latin1', 1, 4), 'PNG', `${file} is not a PNG`);
  return { width: b.readUInt32BE(16), height: b.readUInt32BE(20), colorType: b[25] };
}

// The game's rule at the Hard level: truncate(tile x factor) in single precision.
function hardMines(tile, grade) {
  const factor = [0, 0.1, 0.11, 0.115, 0.12, 0.122][grade];
  return Math.trunc(Math.fround(Math.fround(tile) * Math.fround(factor)));
}

const MAP_FIELDS = ['bgImageName', 'bgPostionX', 'bgPostionY', 'cols', 'difficulty', 'nation', 'rawTileData', 'rows', 'tileCount'];

test('world assets agree with each other', { skip: !have && 'world assets not generated' }, async (t) => {
  const zones = readCsv(path.join(assets, 'CSV', 'World', 'ZoneData.csv'));
  const nations = readCsv(path.join(assets, 'CSV', 'World', 'NationInfoData.csv'));
  const layout = JSON.parse(fs.readFileSync(path.join(assets, 'Layout', 'World.json'), 'utf8'));

  await t.test('tables', () => {
    assert.deepEqual(zones.names, ['index', 'zone', 'continent', 'unlock_price']);
    assert.deepEqual(nations.names, ['index', 'name', 'tile', 'grade', 'mine', 'zone', 'maptype', 'mapversion', 'package']);
    const zoneKeys = new Set(zones.rows.map((z) => z.zone));
    assert.equal(zoneKeys.size, zones.rows.length, 'zone keys are unique');
    const keys = new Set(nations.rows.map((n) => n.name));
    assert.equal(keys.size, nations.rows.length, 'nation keys are unique');
    assert.ok(nations.rows.length >= 190, `only ${nations.rows.length} nations`);
    for (const n of nations.rows) {
      assert.match(n.name, /^[A-Z][A-Za-z0-9]*$/);
      assert.ok(zoneKeys.has(n.zone), `${n.name}: unknown zone ${n.zone}`);
      const grade = Number(n.grade);
      assert.ok(grade >= 1 && grade <= 5, `${n.name}: grade ${grade}`);
      assert.equal(Number(n.mine), hardMines(Number(n.tile), grade), `${n.name}: mine count`);
      assert.deepEqual([n.maptype, n.mapversion, n.package], ['0', '1', '0']);
    }
  });

  await t.test('board files', () => {
    for (const n of nations.rows) {
      const map = JSON.parse(fs.readFileSync(path.join(assets, 'Json', 'World', `${n.name}.txt`), 'utf8'));
      assert.deepEqual(Object.keys(map).sort(), MAP_FIELDS, n.name);
      assert.equal(map.rawTileData.length, map.rows * map.cols, `${n.name}: grid length`);
      assert.match(map.rawTileData, /^[ox]+$/, `${n.name}: only cells and gaps`);
      const cells = map.rawTileData.split('').filter((c) => c === 'o').length;
      assert.equal(cells, Number(n.tile), `${n.name}: cell count`);
      assert.equal(map.tileCount, cells, `${n.name}: tileCount`);
      assert.equal(map.difficulty, Number(n.grade), `${n.name}: difficulty`);
      assert.equal(map.nation, n.name);
      assert.ok(cells >= 40 && cells <= 2600, `${n.name}: ${cells} cells`);
      // The grid is cropped to the shape: no empty first or last row or column.
      const row = (r) => map.rawTileData.slice(r * map.cols, (r + 1) * map.cols);
      const col = (c) => Array.from({ length: map.rows }, (_, r) => map.rawTileData[r * map.cols + c]).join('');
      for (const line of [row(0), row(map.rows - 1), col(0), col(map.cols - 1)]) assert.ok(line.includes('o'), `${n.name}: empty border`);
    }
  });

  await t.test('nation pictures and layout', () => {
    const placed = new Map();
    for (const zone of layout.zones) {
      assert.ok(zones.rows.some((z) => z.zone === zone.zone && z.continent === zone.continent), zone.zone);
      for (const n of zone.nations) {
        assert.ok(!placed.has(n.name), `${n.name} placed twice`);
        placed.set(n.name, { ...n, zone: zone.zone });
      }
    }
    assert.equal(placed.size, nations.rows.length);
    for (const n of nations.rows) {
      const p = placed.get(n.name);
      assert.ok(p, `${n.name} is not on the map`);
      assert.equal(p.zone, n.zone, `${n.name}: zone`);
      const cover = pngSize(path.join(assets, 'Texture', 'World', 'Cover', `${n.name}.png`));
      const edge = pngSize(path.join(assets, 'Texture', 'World', 'Edge', `${n.name}.png`));
      assert.deepEqual(edge, cover, `${n.name}: edge and cover differ in size`);
      assert.equal(cover.colorType, 6, `${n.name}: RGBA`);
      assert.deepEqual([p.width, p.height], [cover.width, cover.height], `${n.name}: layout size`);
      assert.ok(Math.max(cover.width, cover.height) >= 12, `${n.name}: too small to tap`);
    }
    for (const c of layout.continents) {
      for (const part of [c.area, c.edge]) {
        // Pictures above the game's texture limit are kept at half resolution (or less).
        const size = pngSize(path.join(assets, `${part.texture}.png`));
        assert.ok(Math.max(size.width, size.height) <= 4096, `${part.texture}: above the texture limit`);
        let [w, h] = [part.width, part.height];
        while (w > 4096 || h > 4096) [w, h] = [Math.ceil(w / 2), Math.ceil(h / 2)];
        assert.deepEqual([size.width, size.height], [w, h], part.texture);
      }
    }
  });

  await t.test('nation names for the localisation table', () => {
    const file = path.join(repo, 'tools', 'localization', 'nation_names.csv');
    const lines = fs.readFileSync(file, 'utf8').trimEnd().split('\n');
    assert.equal(lines[0], 'KEY,English,Japanese,Korean');
    const keys = lines.slice(1).map((l) => l.split(',')[0]);
    assert.deepEqual([...keys].sort(), nations.rows.map((n) => n.name).sort());
  });
});
