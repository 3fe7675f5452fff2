// The board draws an outline quad in every empty grid position that touches a cell. Which
// outline it picks comes from two 4-bit patterns of that position's neighbours, folded by the
// combination table the board builds at start-up. The atlas must hold one sprite for every
// folded value, so the atlas generator and its test both enumerate them from here.

// Edge bits: which side neighbours are cells.
export const EDGE_UP = 1;
export const EDGE_RIGHT = 2;
export const EDGE_DOWN = 4;
export const EDGE_LEFT = 8;

// Corner bits: which diagonal neighbours are cells.
export const CORNER_UP_LEFT = 1;
export const CORNER_UP_RIGHT = 2;
export const CORNER_DOWN_RIGHT = 4;
export const CORNER_DOWN_LEFT = 8;

// A diagonal neighbour only shows when both sides next to it are empty; otherwise the side
// outline already covers that corner.
const CORNER_EDGES = [
  [CORNER_UP_LEFT, EDGE_UP | EDGE_LEFT],
  [CORNER_UP_RIGHT, EDGE_UP | EDGE_RIGHT],
  [CORNER_DOWN_RIGHT, EDGE_DOWN | EDGE_RIGHT],
  [CORNER_DOWN_LEFT, EDGE_DOWN | EDGE_LEFT],
];

export function foldCorners(edge, corner) {
  let kept = corner;
  for (const [bit, edges] of CORNER_EDGES) {
    if ((edge & edges) !== 0) kept &= ~bit;
  }
  return kept;
}

// The board's combination table: key "e_c" for every e and c, value "e_k".
export function combinationTable() {
  const table = new Map();
  for (let e = 0; e < 16; e++) {
    for (let c = 0; c < 16; c++) {
      table.set(`${e}_${c}`, `${e}_${foldCorners(e, c)}`);
    }
  }
  return table;
}

// The neighbour pattern key of an empty position, or null when nothing touches it.
// `isCell(dx, dy)` tells whether the neighbour at that offset is a cell (y grows upwards).
export function neighbourKey(isCell) {
  const edge =
    (isCell(0, 1) ? EDGE_UP : 0) |
    (isCell(1, 0) ? EDGE_RIGHT : 0) |
    (isCell(0, -1) ? EDGE_DOWN : 0) |
    (isCell(-1, 0) ? EDGE_LEFT : 0);
  const corner =
    (isCell(-1, 1) ? CORNER_UP_LEFT : 0) |
    (isCell(1, 1) ? CORNER_UP_RIGHT : 0) |
    (isCell(1, -1) ? CORNER_DOWN_RIGHT : 0) |
    (isCell(-1, -1) ? CORNER_DOWN_LEFT : 0);
  if (edge === 0 && corner === 0) return null;
  return `${edge}_${corner}`;
}

const NEIGHBOUR_OFFSETS = [
  [-1, 1], [0, 1], [1, 1],
  [-1, 0], [1, 0],
  [-1, -1], [0, -1], [1, -1],
];

// Every way the eight neighbours of an empty position can be filled, run through the board's
// key rule and the combination table: the set of outline sprites the board can ask for.
export function enumerateOutlineValues() {
  const table = combinationTable();
  const values = new Set();
  for (let mask = 0; mask < 1 << NEIGHBOUR_OFFSETS.length; mask++) {
    const filled = new Set();
    NEIGHBOUR_OFFSETS.forEach(([dx, dy], i) => {
      if (mask & (1 << i)) filled.add(`${dx},${dy}`);
    });
    const key = neighbourKey((dx, dy) => filled.has(`${dx},${dy}`));
    if (key === null) continue;
    values.add(table.get(key));
  }
  return [...values].sort(compareOutlineValues);
}

export function parseOutlineValue(value) {
  const [edge, corner] = value.split('_').map(Number);
  return { edge, corner };
}

function compareOutlineValues(a, b) {
  const pa = parseOutlineValue(a);
  const pb = parseOutlineValue(b);
  return pa.edge - pb.edge || pa.corner - pb.corner;
}

export function outlineSpriteNames() {
  return enumerateOutlineValues().map((value) => `grid_${value}`);
}
