import { test } from 'node:test';
import assert from 'node:assert/strict';
import { rasteriseBoard, cropToRows } from '../src/board.mjs';
import { coverage } from '../src/raster.mjs';

const rect = (x0, y0, x1, y1) => [[[x0, y0], [x1, y0], [x1, y1], [x0, y1]]];

function board(polygons, width, height) {
  const cells = rasteriseBoard(polygons, width, height);
  const rows = [];
  for (let j = 0; j < height; j++) {
    let line = '';
    for (let i = 0; i < width; i++) line += cells[j * width + i] ? 'o' : 'x';
    rows.push(line);
  }
  return rows;
}

test('coverage is exact for axis-aligned shapes and honours holes', () => {
  const ring = [[0.5, 0], [2.5, 0], [2.5, 1], [0.5, 1]];
  const hole = [[1, 0], [2, 0], [2, 1], [1, 1]];
  assert.deepEqual(Array.from(coverage([ring], 3, 1)), [0.5, 1, 0.5]);
  assert.deepEqual(Array.from(coverage([ring, hole], 3, 1)), [0.5, 0, 0.5]);
});

test('square, two-cell peninsula, corner-straddling island and specks', () => {
  const polygons = [
    rect(1, 1, 6, 6), // the main square
    rect(6, 2.5, 11, 4.5), // a peninsula two cells wide, half a cell off the grid
    // an island of ~1.9 cells across two rows, where no cell is covered enough: it keeps
    // its two best cells (ties go to the first in reading order)
    rect(12.65, 6.65, 15.35, 7.35),
    rect(13.2, 1.2, 13.8, 1.8), // a speck well under one cell
    rect(9, 7, 10, 8), // one cell on its own
  ];
  assert.deepEqual(board(polygons, 16, 9), [
    'xxxxxxxxxxxxxxxx',
    'xoooooxxxxxxxxxx',
    'xooooooooooxxxxx',
    'xooooooooooxxxxx',
    'xooooooooooxxxxx',
    'xoooooxxxxxxxxxx',
    'xxxxxxxxxxxxxoox',
    'xxxxxxxxxxxxxxxx',
    'xxxxxxxxxxxxxxxx',
  ]);
});

test('cropping keeps the top row first and marks gaps with x', () => {
  const cells = Uint8Array.from([0, 0, 0, 0, 1, 1, 0, 0, 1]);
  assert.deepEqual(cropToRows(cells, 3, 3), ['oo', 'xo']);
});
