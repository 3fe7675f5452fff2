// Lays a small sample board out of the built Board atlas the way the game's mesh does (cells in
// white, outline pieces tinted 0.5 grey) and writes it to a PNG, to judge the art in context.
// Usage: node src/preview.mjs OUT.png [suffix]    (suffix "" or "_16")
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PNG } from 'pngjs';
import { combinationTable, neighbourKey } from './outline_patterns.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const atlasDir = path.resolve(here, '..', '..', '..', 'assets', 'Atlas');

// Top row first, like a map file: o = cell, letters pick what the cell shows.
const SAMPLE = [
  '....ooo.....',
  '...oo1ooo...',
  '..oo12Fo.o..',
  '.oo?2M3oooo.',
  '.o.o11W2Go..',
  '.oooo0G1oo..',
  '..o.ooooo...',
  '......oo....',
];

const [outFile = '/tmp/board_preview.png', suffix = ''] = process.argv.slice(2);
const table = JSON.parse(fs.readFileSync(path.join(atlasDir, 'Board.json'), 'utf8'));
const atlas = PNG.sync.read(fs.readFileSync(path.join(atlasDir, 'Board.png')));
const rows = SAMPLE.length;
const cols = SAMPLE[0].length;
const cell = 64;
const out = new PNG({ width: cell * (cols + 2), height: cell * (rows + 2) });
for (let i = 0; i < out.data.length; i += 4) out.data.set([58, 110, 140, 255], i);

const at = (x, y) => (y < 0 || y >= rows || x < 0 || x >= cols ? '.' : SAMPLE[rows - 1 - y][x]);
const isCell = (x, y) => at(x, y) !== '.';
const combine = combinationTable();

function spriteFor(ch) {
  const map = { o: 'block_lock', F: 'block_flag', M: 'block_mine_gameover', W: 'block_mine_wrong', G: 'block_flag_mode', '?': 'block_question' };
  if (/[0-8]/.test(ch)) return `block_${ch}`;
  return map[ch];
}

function blit(name, gx, gy, tint) {
  const s = table.sprites[name];
  if (!s) throw new Error(`missing sprite ${name}`);
  const ox = (gx + 1) * cell;
  const oy = (rows - gy) * cell;
  for (let y = 0; y < cell; y++) {
    for (let x = 0; x < cell; x++) {
      const sx = s.x + Math.min(s.w - 1, Math.floor((x + 0.5) * s.w / cell));
      const sy = s.y + Math.min(s.h - 1, Math.floor((y + 0.5) * s.h / cell));
      const from = (sy * atlas.width + sx) * 4;
      const to = ((oy + y) * out.width + ox + x) * 4;
      const a = atlas.data[from + 3] / 255;
      for (let c = 0; c < 3; c++) out.data[to + c] = Math.round(out.data[to + c] * (1 - a) + atlas.data[from + c] * tint * a);
    }
  }
}

for (let x = -1; x <= cols; x++) {
  for (let y = -1; y <= rows; y++) {
    if (isCell(x, y)) {
      blit(spriteFor(at(x, y)) + suffix, x, y, 1);
      continue;
    }
    const key = neighbourKey((dx, dy) => isCell(x + dx, y + dy));
    if (key) blit(`grid_${combine.get(key)}`, x, y, 0.5);
  }
}
fs.writeFileSync(outFile, PNG.sync.write(out));
console.log(outFile);
