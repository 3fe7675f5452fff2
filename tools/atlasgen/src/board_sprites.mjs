// The board atlas: every cell sprite the board's naming rule can produce, in the close-up set,
// the far-zoom "_16" set and the flat "_minimap" set, plus the outline pieces around the
// nation's shape and the map editor's guide cell.
import {
  AMBER, BOOM_RED, BOOM_RED_DARK, CHALK, DIGIT_COLOURS, FLAG_RED, LAND, MINE, OPEN, PAPER_LIGHT,
} from './palette.mjs';
import { centredText, circle, cross, defs, flag, line, linearGradient, mine, rect, roundRect } from './shapes.mjs';
import { outlineSpriteNames, parseOutlineValue, EDGE_UP, EDGE_RIGHT, EDGE_DOWN, EDGE_LEFT,
  CORNER_UP_LEFT, CORNER_UP_RIGHT, CORNER_DOWN_RIGHT, CORNER_DOWN_LEFT } from './outline_patterns.mjs';

// Pixel size of each set. The close-up set is drawn at 70 game units, so 128 px keeps it sharp
// up to almost 2x zoom; "_16" takes over once the camera is zoomed far out.
export const SETS = [
  { suffix: '', size: 128, detail: 'full' },
  { suffix: '_16', size: 32, detail: 'small' },
  { suffix: '_minimap', size: 16, detail: 'flat' },
];

export const OUTLINE_SIZE = 128;
export const GUIDE_SIZE = 128;

export const CELL_BASE_NAMES = [
  'block_0', 'block_1', 'block_2', 'block_3', 'block_4', 'block_5', 'block_6', 'block_7', 'block_8',
  'block_lock', 'block_lock_white', 'block_flag', 'block_flag_mode', 'block_question',
  'block_mine', 'block_mine_wrong', 'block_mine_gameover',
  // The naming rule appends the suffix to an empty base name too.
  '',
];

export function requiredBoardNames() {
  const names = [];
  for (const set of SETS) for (const base of CELL_BASE_NAMES) names.push(base + set.suffix);
  names.push(...outlineSpriteNames(), 'block_grid');
  return names;
}

// ---- closed cells --------------------------------------------------------------------------

let gradientSerial = 0;

function raisedCell(s, colours, detail) {
  if (detail === 'flat') {
    return rect(0, 0, s, s, colours.face) + rect(0, s - 1, s, 1, colours.shadow) + rect(s - 1, 0, 1, s, colours.shadow);
  }
  const seam = detail === 'full' ? 2 : 1;
  const bevel = detail === 'full' ? 9 : 3;
  const radius = detail === 'full' ? 16 : 4;
  const id = `face${gradientSerial++}`;
  const inner = s - 2 * seam;
  let out = defs(linearGradient(id, [[0, colours.faceLight], [1, colours.face]], 0, 0, 1, 1));
  out += rect(0, 0, s, s, colours.seam);
  out += roundRect(seam, seam, inner, inner, radius, colours.shadow);
  out += roundRect(seam, seam, inner - bevel * 0.9, inner - bevel * 0.9, radius, colours.light);
  out += roundRect(seam + bevel, seam + bevel, inner - 2 * bevel, inner - 2 * bevel, radius * 0.7, `url(#${id})`);
  if (detail === 'full') {
    // A soft sheen along the top makes the cell read as raised even in a flat-lit scene.
    out += roundRect(seam + bevel + 6, seam + bevel + 4, inner - 2 * bevel - 12, 10, 5, '#ffffff', 'opacity="0.18"');
  }
  return out;
}

function openCell(s, detail, face = OPEN.face, edge = OPEN.edge) {
  if (detail === 'flat') return rect(0, 0, s, s, face);
  const line = detail === 'full' ? 2 : 1;
  let out = rect(0, 0, s, s, edge);
  out += rect(line, line, s - 2 * line, s - 2 * line, face);
  if (detail === 'full') {
    // A faint inner shade at the top-left: the cell is pressed in, level with the paper.
    out += rect(line, line, s - 2 * line, 5, OPEN.shade);
    out += rect(line, line, 5, s - 2 * line, OPEN.shade);
  }
  return out;
}

// ---- cell contents ---------------------------------------------------------------------------

function digit(s, n, detail) {
  const colour = DIGIT_COLOURS[n];
  if (detail === 'flat') {
    // Far too small for a glyph: a coloured square whose strength grows with the count.
    const inset = n >= 5 ? 3 : 4;
    return rect(inset, inset, s - 2 * inset, s - 2 * inset, colour, `opacity="${(0.45 + n * 0.06).toFixed(2)}"`);
  }
  const size = detail === 'full' ? s * 0.74 : s * 0.86;
  const cy = detail === 'full' ? s * 0.5 : s * 0.5;
  let out = '';
  if (detail === 'full') out += centredText(String(n), s / 2 + 3, cy + 4, size, '#000000', { extra: 'opacity="0.12"' });
  out += centredText(String(n), s / 2, cy, size, colour,
    detail === 'full' ? { extra: `stroke="${PAPER_LIGHT}" stroke-width="2" paint-order="stroke"` } : {});
  return out;
}

function flagMark(s, detail) {
  if (detail === 'flat') return rect(3, 3, s - 6, s - 6, FLAG_RED);
  return flag(s * 0.52, s * 0.5, s * (detail === 'full' ? 0.62 : 0.72), { simple: detail !== 'full' });
}

function questionMark(s, detail) {
  if (detail === 'flat') return rect(6, 6, s - 12, s - 12, PAPER_LIGHT);
  const size = detail === 'full' ? s * 0.7 : s * 0.84;
  let out = '';
  if (detail === 'full') out += centredText('?', s / 2 + 3, s / 2 + 3, size, LAND.seam, { extra: 'opacity="0.6"' });
  out += centredText('?', s / 2, s / 2, size, PAPER_LIGHT, detail === 'full' ? { extra: `stroke="${LAND.seam}" stroke-width="3" paint-order="stroke"` } : {});
  return out;
}

function mineMark(s, detail) {
  if (detail === 'flat') return circle(s / 2, s / 2, s * 0.3, MINE);
  return mine(s / 2, s / 2, s * (detail === 'full' ? 0.7 : 0.78), { shine: detail === 'full' });
}

function wrongMark(s, detail) {
  if (detail === 'flat') return circle(s / 2, s / 2, s * 0.28, MINE) + cross(s / 2, s / 2, s * 0.6, BOOM_RED, 2);
  const width = detail === 'full' ? s * 0.085 : s * 0.11;
  return mineMark(s, detail) + cross(s / 2, s / 2, s * 0.62, BOOM_RED, width, detail === 'full' ? PAPER_LIGHT : null);
}

// ---- whole cells -------------------------------------------------------------------------------

function cellArt(base, s, detail) {
  switch (base) {
    case '':
      return '';
    case 'block_lock':
      return raisedCell(s, LAND, detail);
    case 'block_lock_white':
      return raisedCell(s, CHALK, detail);
    case 'block_flag_mode':
      return raisedCell(s, AMBER, detail);
    case 'block_flag':
      return raisedCell(s, LAND, detail) + flagMark(s, detail);
    case 'block_question':
      return raisedCell(s, LAND, detail) + questionMark(s, detail);
    case 'block_mine':
      return openCell(s, detail) + mineMark(s, detail);
    case 'block_mine_wrong':
      return openCell(s, detail) + wrongMark(s, detail);
    case 'block_mine_gameover':
      return openCell(s, detail, BOOM_RED, BOOM_RED_DARK) + mineMark(s, detail);
    case 'block_0':
      return openCell(s, detail);
    default: {
      const n = Number(base.slice('block_'.length));
      return openCell(s, detail) + digit(s, n, detail);
    }
  }
}

export function cellSprite(base, set) {
  return { name: base + set.suffix, w: set.size, h: set.size, svg: cellArt(base, set.size, set.detail) };
}

// ---- outline around the nation -------------------------------------------------------------------
// The board tints these quads mid-grey (0.5), so they are drawn in light colours that come out
// as a warm dark-brown coast line once multiplied.

const COAST_FILL = '#c9955e';
const COAST_RIM = '#fbe7c0';
const COAST_SHADE = '#a8763f';

function outlinePieces(edge, corner, s, band) {
  const pieces = [];
  if (edge & EDGE_UP) pieces.push({ kind: 'band', side: 'top' });
  if (edge & EDGE_RIGHT) pieces.push({ kind: 'band', side: 'right' });
  if (edge & EDGE_DOWN) pieces.push({ kind: 'band', side: 'bottom' });
  if (edge & EDGE_LEFT) pieces.push({ kind: 'band', side: 'left' });
  if (corner & CORNER_UP_LEFT) pieces.push({ kind: 'corner', cx: 0, cy: 0 });
  if (corner & CORNER_UP_RIGHT) pieces.push({ kind: 'corner', cx: s, cy: 0 });
  if (corner & CORNER_DOWN_RIGHT) pieces.push({ kind: 'corner', cx: s, cy: s });
  if (corner & CORNER_DOWN_LEFT) pieces.push({ kind: 'corner', cx: 0, cy: s });
  // Two sides meeting inside the quad get a rounded inner corner.
  if ((edge & EDGE_UP) && (edge & EDGE_LEFT)) pieces.push({ kind: 'fillet', x: 0, y: 0, dx: 1, dy: 1 });
  if ((edge & EDGE_UP) && (edge & EDGE_RIGHT)) pieces.push({ kind: 'fillet', x: s, y: 0, dx: -1, dy: 1 });
  if ((edge & EDGE_DOWN) && (edge & EDGE_RIGHT)) pieces.push({ kind: 'fillet', x: s, y: s, dx: -1, dy: -1 });
  if ((edge & EDGE_DOWN) && (edge & EDGE_LEFT)) pieces.push({ kind: 'fillet', x: 0, y: s, dx: 1, dy: -1 });
  return pieces;
}

function drawPiece(piece, s, width, fill) {
  switch (piece.kind) {
    case 'band':
      if (piece.side === 'top') return rect(0, 0, s, width, fill);
      if (piece.side === 'bottom') return rect(0, s - width, s, width, fill);
      if (piece.side === 'left') return rect(0, 0, width, s, fill);
      return rect(s - width, 0, width, s, fill);
    case 'corner':
      return circle(piece.cx, piece.cy, width, fill);
    case 'fillet': {
      // The square between the two bands' inner edges, less a quarter circle: a concave round.
      const r = width * 0.8;
      const x0 = piece.x + piece.dx * width;
      const y0 = piece.y + piece.dy * width;
      const x1 = x0 + piece.dx * r;
      const y1 = y0 + piece.dy * r;
      const sweep = piece.dx * piece.dy > 0 ? 0 : 1;
      return `<path d="M${x0},${y0} L${x1},${y0} A${r},${r} 0 0 ${sweep} ${x0},${y1} Z" fill="${fill}"/>`;
    }
    default:
      return '';
  }
}

export function outlineArt(value, s = OUTLINE_SIZE) {
  const { edge, corner } = parseOutlineValue(value);
  const band = s * 0.2;
  const rim = s * 0.035;
  const pieces = outlinePieces(edge, corner, s, band);
  let out = '';
  for (const piece of pieces) out += drawPiece(piece, s, band + rim, COAST_RIM);
  for (const piece of pieces) out += drawPiece(piece, s, band, COAST_FILL);
  // A darker strip right against the cells: the shore in the shade of the raised cells.
  for (const piece of pieces) out += drawPiece(piece, s, band * 0.35, COAST_SHADE);
  return out;
}

function guideCell(s) {
  // The editor tints this with its guide colour, so it is white: a thin frame and a faint fill.
  return rect(0, 0, s, s, '#ffffff', 'opacity="0.12"') +
    `<rect x="1.5" y="1.5" width="${s - 3}" height="${s - 3}" fill="none" stroke="#ffffff" stroke-width="3" opacity="0.9"/>` +
    line(s / 2 - 8, s / 2, s / 2 + 8, s / 2, '#ffffff', 2, 'opacity="0.5"') +
    line(s / 2, s / 2 - 8, s / 2, s / 2 + 8, '#ffffff', 2, 'opacity="0.5"');
}

export function boardDrawings() {
  const drawings = [];
  for (const set of SETS) for (const base of CELL_BASE_NAMES) drawings.push(cellSprite(base, set));
  for (const name of outlineSpriteNames()) {
    drawings.push({ name, w: OUTLINE_SIZE, h: OUTLINE_SIZE, svg: outlineArt(name.slice('grid_'.length)) });
  }
  drawings.push({ name: 'block_grid', w: GUIDE_SIZE, h: GUIDE_SIZE, svg: guideCell(GUIDE_SIZE) });
  return drawings;
}
