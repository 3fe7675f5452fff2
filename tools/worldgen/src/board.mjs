// Turns a nation's shape, already in board cell units, into the cells of its board.
import { coverage, ringsArea, ringsBounds, translateRings } from './raster.mjs';

export const BOARD_RULES = {
  // A cell is land when this much of it is covered.
  threshold: 0.45,
  // An island at least this large (in cells) keeps two cells even when no single cell
  // reaches the threshold, so a small island drawn across cell corners is not lost.
  rescueArea: 1.5,
  // Cells whose island counts this much are already the island's own.
  ownShare: 0.25,
  // Groups of touching cells smaller than this are dropped: a lone cell makes a poor board.
  minComponent: 2,
};

// polygons: array of polygons, each an array of rings ([x, y] points in cell units).
// Returns a Uint8Array of width * height, 1 for a cell, row 0 at the top.
export function rasteriseBoard(polygons, width, height, rules = BOARD_RULES) {
  const allRings = polygons.flat();
  const cov = coverage(allRings, width, height);
  const cells = new Uint8Array(width * height);
  for (let i = 0; i < cells.length; i++) cells[i] = cov[i] >= rules.threshold ? 1 : 0;
  for (const rings of polygons) rescueIsland(rings, cells, width, height, rules);
  dropSmallComponents(cells, width, height, rules.minComponent);
  return cells;
}

function rescueIsland(rings, cells, width, height, rules) {
  const area = ringsArea(rings);
  if (area < rules.rescueArea) return;
  // Large shapes always reach the threshold somewhere; only small islands need the check.
  if (area > 16) return;
  const b = ringsBounds(rings);
  const i0 = Math.max(0, Math.floor(b.x0));
  const j0 = Math.max(0, Math.floor(b.y0));
  const i1 = Math.min(width, Math.ceil(b.x1));
  const j1 = Math.min(height, Math.ceil(b.y1));
  const w = i1 - i0;
  const h = j1 - j0;
  if (w <= 0 || h <= 0) return;
  const own = coverage(translateRings(rings, -i0, -j0), w, h);
  let kept = 0;
  for (let j = 0; j < h; j++) {
    for (let i = 0; i < w; i++) {
      if (own[j * w + i] >= rules.ownShare && cells[(j + j0) * width + i + i0]) kept++;
    }
  }
  if (kept >= 2) return;
  let best = -1;
  for (let k = 0; k < own.length; k++) if (best < 0 || own[k] > own[best]) best = k;
  const bi = best % w;
  const bj = Math.floor(best / w);
  let second = -1;
  for (let dj = -1; dj <= 1; dj++) {
    for (let di = -1; di <= 1; di++) {
      const i = bi + di;
      const j = bj + dj;
      if ((di === 0 && dj === 0) || i < 0 || j < 0 || i >= w || j >= h) continue;
      const k = j * w + i;
      if (second < 0 || own[k] > own[second] || (own[k] === own[second] && k < second)) second = k;
    }
  }
  cells[(bj + j0) * width + bi + i0] = 1;
  if (second >= 0) cells[(Math.floor(second / w) + j0) * width + (second % w) + i0] = 1;
}

// Minesweeper neighbours are the eight around a cell, so groups join at corners too.
export function components(cells, width, height) {
  const label = new Int32Array(width * height).fill(-1);
  const groups = [];
  const stack = [];
  for (let start = 0; start < cells.length; start++) {
    if (!cells[start] || label[start] >= 0) continue;
    const members = [];
    label[start] = groups.length;
    stack.push(start);
    while (stack.length) {
      const k = stack.pop();
      members.push(k);
      const i = k % width;
      const j = (k - i) / width;
      for (let dj = -1; dj <= 1; dj++) {
        for (let di = -1; di <= 1; di++) {
          const ni = i + di;
          const nj = j + dj;
          if (ni < 0 || nj < 0 || ni >= width || nj >= height) continue;
          const nk = nj * width + ni;
          if (cells[nk] && label[nk] < 0) {
            label[nk] = groups.length;
            stack.push(nk);
          }
        }
      }
    }
    groups.push(members);
  }
  return groups;
}

function dropSmallComponents(cells, width, height, minSize) {
  for (const members of components(cells, width, height)) {
    if (members.length >= minSize) continue;
    for (const k of members) cells[k] = 0;
  }
}

// The smallest rectangle around the cells, as the rows of a map file (top row first).
export function cropToRows(cells, width, height) {
  let i0 = width, j0 = height, i1 = -1, j1 = -1;
  for (let j = 0; j < height; j++) {
    for (let i = 0; i < width; i++) {
      if (!cells[j * width + i]) continue;
      if (i < i0) i0 = i;
      if (i > i1) i1 = i;
      if (j < j0) j0 = j;
      if (j > j1) j1 = j;
    }
  }
  const rows = [];
  for (let j = j0; j <= j1; j++) {
    let line = '';
    for (let i = i0; i <= i1; i++) line += cells[j * width + i] ? 'o' : 'x';
    rows.push(line);
  }
  return rows;
}
