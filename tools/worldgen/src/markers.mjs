// Tiny nations are drawn as markers (an enlarged shape over a round blob, see world.mjs), and
// markers of islands a few kilometres apart (Anguilla, Saint Martin and Sint Maarten) land on
// top of each other. The game's pick takes the smallest shape opaque under a tap, so a marker
// lying under markers of its own size has nowhere it can be picked. This pass moves such a
// marker the fewest whole map units away from the markers that cover it, until it has a spot
// of its own, so each keeps a place near its true one. It is deterministic: the same pictures
// give the same moves.

// A spot of its own: a square of this many pixels on a side where the nation alone is the
// smallest opaque shape, big enough to tap when the map is zoomed in.
export const OWN_SPOT = 5;
// How far a marker may move, in map units, before the pass gives up (and the build fails).
export const MAX_MOVE = 24;

// A placed picture: { key, left, top, width, height, mask (Uint8Array, 1 = opaque, rows from
// the top), movable }. left and top are whole map pixels, y down. The area is the number of
// opaque pixels, as the game counts it.
export function opaqueArea(shape) {
  let area = 0;
  for (const v of shape.mask) area += v;
  return area;
}

function overlaps(a, b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

function opaqueAt(shape, x, y) {
  const i = x - shape.left;
  const j = y - shape.top;
  if (i < 0 || j < 0 || i >= shape.width || j >= shape.height) return false;
  return shape.mask[j * shape.width + i] === 1;
}

// The shapes that can take a tap from `target`: those no larger (a tie may go either way, so
// it counts against the target) whose rectangle meets it.
function rivals(shapes, target) {
  return shapes.filter((s) => s !== target && s.area <= target.area && overlaps(s, target));
}

// Where the target wins the pick: 1 per pixel of its own picture.
function ownPixels(shapes, target) {
  const near = rivals(shapes, target);
  const own = new Uint8Array(target.width * target.height);
  for (let j = 0; j < target.height; j++) {
    for (let i = 0; i < target.width; i++) {
      if (!target.mask[j * target.width + i]) continue;
      const x = target.left + i;
      const y = target.top + j;
      own[j * target.width + i] = near.some((s) => opaqueAt(s, x, y)) ? 0 : 1;
    }
  }
  return own;
}

// The side of the largest square (up to `limit`) of 1s in a mask of w x h.
function largestSquare(own, w, h, limit) {
  let best = 0;
  while (best < limit && hasSquare(own, w, h, best + 1)) best++;
  return best;
}

function hasSquare(own, w, h, spot) {
  // Summed-area table of the own pixels.
  const sum = new Int32Array((w + 1) * (h + 1));
  for (let j = 0; j < h; j++) {
    for (let i = 0; i < w; i++) {
      sum[(j + 1) * (w + 1) + i + 1] = own[j * w + i] + sum[j * (w + 1) + i + 1] + sum[(j + 1) * (w + 1) + i] - sum[j * (w + 1) + i];
    }
  }
  for (let j = 0; j + spot <= h; j++) {
    for (let i = 0; i + spot <= w; i++) {
      const total = sum[(j + spot) * (w + 1) + i + spot] - sum[j * (w + 1) + i + spot] - sum[(j + spot) * (w + 1) + i] + sum[j * (w + 1) + i];
      if (total === spot * spot) return true;
    }
  }
  return false;
}

// Whether the target has a square wholly its own as large as its shape alone holds, up to
// `spot` pixels on a side (a thin island's own spot is as thin as the island).
export function hasOwnSpot(shapes, target, spot = OWN_SPOT) {
  if (target.aloneSpot === undefined || target.aloneSpot.limit !== spot) {
    target.aloneSpot = { limit: spot, side: largestSquare(target.mask, target.width, target.height, spot) };
  }
  const side = target.aloneSpot.side;
  return side > 0 && hasSquare(ownPixels(shapes, target), target.width, target.height, side);
}

// The way out: from the covering shapes' centres to the target's, weighted by how much of
// the target each covers. Where they pull evenly from both sides (a marker between two
// others), it leaves square to the line between them; markers on the very same spot part by
// key order, east and west.
function escapeDirection(shapes, target) {
  const cx = target.left + target.width / 2;
  const cy = target.top + target.height / 2;
  let dx = 0;
  let dy = 0;
  let firstCoincident = null;
  let strongest = null;
  for (const s of rivals(shapes, target)) {
    let covered = 0;
    for (let j = 0; j < target.height; j++) {
      for (let i = 0; i < target.width; i++) {
        if (target.mask[j * target.width + i] && opaqueAt(s, target.left + i, target.top + j)) covered++;
      }
    }
    if (covered === 0) continue;
    const sx = s.left + s.width / 2;
    const sy = s.top + s.height / 2;
    const length = Math.hypot(cx - sx, cy - sy);
    if (length < 0.5) {
      if (firstCoincident === null) firstCoincident = s;
      continue;
    }
    const away = [(cx - sx) / length, (cy - sy) / length];
    if (strongest === null || covered > strongest.covered) strongest = { covered, away };
    dx += away[0] * covered;
    dy += away[1] * covered;
  }
  const length = Math.hypot(dx, dy);
  if (strongest !== null && length < 0.25 * strongest.covered) return [-strongest.away[1], strongest.away[0]];
  if (length > 1e-6) return [dx / length, dy / length];
  if (firstCoincident !== null) return [target.key < firstCoincident.key ? -1 : 1, 0];
  return null;
}

// Moves the movable shapes that have no spot of their own; returns the moves made as
// [{ key, dx, dy }] in map pixels (y down). Throws when a shape cannot be given a spot.
export function separateMarkers(shapes) {
  for (const s of shapes) s.area = opaqueArea(s);
  const moves = new Map();
  for (let round = 0; round < 10 * shapes.length; round++) {
    const smothered = shapes
      .filter((s) => !hasOwnSpot(shapes, s))
      .sort((a, b) => a.area - b.area || (a.key < b.key ? -1 : 1));
    if (smothered.length === 0) {
      return [...moves.entries()].map(([key, [dx, dy]]) => ({ key, dx, dy }));
    }
    const target = smothered[0];
    if (!target.movable) throw new Error(`${target.key} has no spot of its own and is not a marker that can move`);
    const direction = escapeDirection(shapes, target);
    if (direction === null) throw new Error(`${target.key} has no spot of its own and nothing covers it`);
    const [left, top] = [target.left, target.top];
    let placed = false;
    for (let step = 1; step <= MAX_MOVE && !placed; step++) {
      target.left = left + Math.round(direction[0] * step);
      target.top = top + Math.round(direction[1] * step);
      placed = hasOwnSpot(shapes, target);
    }
    if (!placed) throw new Error(`${target.key} has no spot of its own within ${MAX_MOVE} units`);
    const [mx, my] = moves.get(target.key) ?? [0, 0];
    moves.set(target.key, [mx + target.left - left, my + target.top - top]);
  }
  throw new Error('markers did not settle');
}

// The placed pictures of a layout file (assets/Layout/World.json): `readAlpha(key)` gives a
// nation's cover picture as { width, height, data } (RGBA bytes). A shape counts as a marker
// that may move when `isMarker(shape)` says so.
export function shapesFromLayout(layout, readCover, isMarker) {
  const shapes = [];
  for (const zone of layout.zones) {
    for (const n of zone.nations) {
      const picture = readCover(n.name);
      const mask = new Uint8Array(picture.width * picture.height);
      for (let k = 0; k < mask.length; k++) mask[k] = picture.data[k * 4 + 3] > 0 ? 1 : 0;
      const shape = {
        key: n.name,
        left: zone.x + n.x - picture.width / 2,
        top: -(zone.y + n.y) - picture.height / 2,
        width: picture.width,
        height: picture.height,
        mask,
      };
      shape.movable = isMarker(shape);
      shapes.push(shape);
    }
  }
  return shapes;
}
