// The world map: Equal Earth projection, one pixel per map unit, y up, origin at the centre.
import { geoEqualEarth, geoPath, geoGraticule } from 'd3-geo';
import { coverage, outline, distanceField, ringsArea, ringsBounds, translateRings } from './raster.mjs';

export const MAP_WIDTH = 4400;
export const MAP_HEIGHT = 2200;
const MAP_MARGIN = 20;
// Outline lines are 2 px wide plus half a pixel of fade on each side.
export const EDGE_HALF_WIDTH = 1.0;
const TEXTURE_PAD = 3;
// Nations smaller than this on the map are enlarged (up to MAX_ENLARGE times) and, when still
// too small to tap, drawn over a round blob of this diameter.
export const MIN_NATION_SIZE = 12;
const MAX_ENLARGE = 3;
const SMALL_CLUSTER_REACH = 20;
const SUPERSAMPLE = 8;

export function worldProjection() {
  return geoEqualEarth().fitExtent(
    [[MAP_MARGIN, MAP_MARGIN], [MAP_WIDTH - MAP_MARGIN, MAP_HEIGHT - MAP_MARGIN]],
    { type: 'Sphere' },
  );
}

// Pixel (x right, y down from the top-left of the map) to map units (y up, centre origin).
export function toMapX(px) {
  return px - MAP_WIDTH / 2;
}
export function toMapY(py) {
  return MAP_HEIGHT / 2 - py;
}

// Which polygons of a nation are drawn on the world map. Parts that the projection puts on the
// far side of the map (across the antimeridian) would stretch the nation's picture over the
// whole map, and far-away specks add nothing but empty picture.
export function selectWorldPolygons(projected) {
  const parts = projected
    .map((rings) => ({ rings, area: ringsArea(rings), b: ringsBounds(rings) }))
    .filter((p) => p.rings.length > 0);
  if (parts.length === 0) return [];
  let main = parts[0];
  for (const p of parts) if (p.area > main.area) main = p;
  const mainX = (main.b.x0 + main.b.x1) / 2;
  return parts.filter((p) => {
    if (p === main) return true;
    const x = (p.b.x0 + p.b.x1) / 2;
    if (Math.abs(x - mainX) > MAP_WIDTH * 0.3) return false;
    if (p.area >= 2) return true;
    return boxGap(p.b, main.b) <= 60;
  });
}

export function boxGap(a, b) {
  const dx = Math.max(0, a.x0 - b.x1, b.x0 - a.x1);
  const dy = Math.max(0, a.y0 - b.y1, b.y0 - a.y1);
  return Math.hypot(dx, dy);
}

// Cover (filled shape) and edge (outline) alphas of one nation, placed on the map's pixel grid.
export function nationTextures(parts) {
  let main = parts[0];
  for (const p of parts) if (p.area > main.area) main = p;
  if (Math.max(main.b.x1 - main.b.x0, main.b.y1 - main.b.y0) < MIN_NATION_SIZE) return smallNationTextures(parts, main);
  const rings = parts.flatMap((p) => p.rings);
  const b = ringsBounds(rings);
  const frame = pictureFrame(b.x0, b.y0, b.x1, b.y1);
  const local = translateRings(rings, -frame.left, -frame.top);
  return {
    ...frame,
    cover: coverage(local, frame.width, frame.height),
    edge: outline(local, frame.width, frame.height, EDGE_HALF_WIDTH),
    enlarged: false,
  };
}

function pictureFrame(x0, y0, x1, y1) {
  const left = Math.floor(x0) - TEXTURE_PAD;
  const top = Math.floor(y0) - TEXTURE_PAD;
  let width = Math.ceil(x1) + TEXTURE_PAD - left;
  let height = Math.ceil(y1) + TEXTURE_PAD - top;
  // Even sizes keep the picture's centre on a whole map unit.
  width += width % 2;
  height += height % 2;
  return { left, top, width, height };
}

// A nation whose largest part is too small to tap: its islands near that part are enlarged
// about it (an archipelago's far islands are left out, they would only be specks) and a round
// blob is put under them while they stay under the minimum size. The outline follows the
// union of both, so it is drawn on a supersampled mask.
function smallNationTextures(parts, main) {
  const cx = (main.b.x0 + main.b.x1) / 2;
  const cy = (main.b.y0 + main.b.y1) / 2;
  const rings = parts.filter((p) => boxGap(p.b, main.b) <= SMALL_CLUSTER_REACH).flatMap((p) => p.rings);
  const b = ringsBounds(rings);
  const size = Math.max(b.x1 - b.x0, b.y1 - b.y0);
  const factor = Math.min(Math.max(MIN_NATION_SIZE / Math.max(size, 1e-6), 1), MAX_ENLARGE);
  const grown = rings.map((ring) => ring.map(([x, y]) => [cx + (x - cx) * factor, cy + (y - cy) * factor]));
  const gb = ringsBounds(grown);
  const mainLong = Math.max(main.b.x1 - main.b.x0, main.b.y1 - main.b.y0) * factor;
  const mainShort = Math.min(main.b.x1 - main.b.x0, main.b.y1 - main.b.y0) * factor;
  const needsBlob = mainLong < MIN_NATION_SIZE || mainShort < MIN_NATION_SIZE / 2;
  const r = MIN_NATION_SIZE / 2;
  const x0 = needsBlob ? Math.min(gb.x0, cx - r) : gb.x0;
  const y0 = needsBlob ? Math.min(gb.y0, cy - r) : gb.y0;
  const x1 = needsBlob ? Math.max(gb.x1, cx + r) : gb.x1;
  const y1 = needsBlob ? Math.max(gb.y1, cy + r) : gb.y1;
  const frame = pictureFrame(x0, y0, x1, y1);
  const S = SUPERSAMPLE;
  const sw = frame.width * S;
  const sh = frame.height * S;
  const fine = coverage(translateRings(grown, -frame.left, -frame.top, S), sw, sh, 1);
  const mask = new Uint8Array(sw * sh);
  const bx = (cx - frame.left) * S;
  const by = (cy - frame.top) * S;
  const br2 = (r * S) ** 2;
  for (let j = 0; j < sh; j++) {
    for (let i = 0; i < sw; i++) {
      const k = j * sw + i;
      const inBlob = needsBlob && (i + 0.5 - bx) ** 2 + (j + 0.5 - by) ** 2 <= br2;
      mask[k] = fine[k] >= 0.5 || inBlob ? 1 : 0;
    }
  }
  const boundary = new Uint8Array(sw * sh);
  for (let j = 0; j < sh; j++) {
    for (let i = 0; i < sw; i++) {
      const k = j * sw + i;
      if (!mask[k]) continue;
      const edgeOfMask =
        i === 0 || j === 0 || i === sw - 1 || j === sh - 1 ||
        !mask[k - 1] || !mask[k + 1] || !mask[k - sw] || !mask[k + sw];
      if (edgeOfMask) boundary[k] = 1;
    }
  }
  const dist = distanceField(boundary, sw, sh);
  const lineReach = EDGE_HALF_WIDTH * S;
  const cover = new Float32Array(frame.width * frame.height);
  const edge = new Float32Array(frame.width * frame.height);
  const norm = 1 / (S * S);
  for (let j = 0; j < frame.height; j++) {
    for (let i = 0; i < frame.width; i++) {
      let c = 0;
      let e = 0;
      for (let b2 = 0; b2 < S; b2++) {
        const row = (j * S + b2) * sw + i * S;
        for (let a = 0; a < S; a++) {
          c += mask[row + a];
          if (dist[row + a] <= lineReach) e++;
        }
      }
      cover[j * frame.width + i] = c * norm;
      edge[j * frame.width + i] = e * norm;
    }
  }
  return { ...frame, cover, edge, enlarged: true };
}

// Ocean backdrop: a soft vertical gradient inside the globe's outline, a faint graticule
// every 15 degrees, and a darker surround.
export function oceanPicture(projection) {
  const W = MAP_WIDTH;
  const H = MAP_HEIGHT;
  const sphere = projectLines(projection, { type: 'Sphere' });
  const inside = coverage(sphere, W, H, 4);
  const grid = outline(projectLines(projection, geoGraticule().step([15, 15])()), W, H, 0.5, false);
  const rim = outline(sphere, W, H, 1.0);
  const rgba = new Uint8Array(W * H * 4);
  const deep = [24, 58, 92];
  const shallow = [46, 98, 138];
  const surround = [16, 36, 58];
  for (let j = 0; j < H; j++) {
    const t = 1 - Math.abs(j - H / 2) / (H / 2);
    const glow = t * t * (3 - 2 * t);
    const sea = deep.map((d, c) => d + (shallow[c] - d) * glow);
    for (let i = 0; i < W; i++) {
      const k = j * W + i;
      const a = inside[k];
      const g = grid[k] * 0.18 * a;
      const rr = rim[k] * 0.35;
      for (let c = 0; c < 3; c++) {
        let v = surround[c] * (1 - a) + sea[c] * a;
        v = v + (255 - v) * g;
        v = v + (255 - v) * rr;
        rgba[k * 4 + c] = Math.round(v);
      }
      rgba[k * 4 + 3] = 255;
    }
  }
  return { width: W, height: H, rgba };
}

function projectLines(projection, object) {
  const lines = [];
  let line = null;
  const context = {
    beginPath() {},
    moveTo(x, y) {
      line = [[x, y]];
      lines.push(line);
    },
    lineTo(x, y) {
      line.push([x, y]);
    },
    closePath() {},
    arc() {},
  };
  geoPath(projection, context)(object);
  return lines;
}

// Soft land mass around a continent: the union of its nations grown by `grow` pixels with a
// fading rim, and an outline just outside that rim.
export function continentPictures(union, width, height, grow) {
  const mask = new Uint8Array(width * height);
  for (let k = 0; k < mask.length; k++) mask[k] = union[k] >= 0.5 ? 1 : 0;
  const dist = distanceField(mask, width, height);
  const area = new Float32Array(width * height);
  const edge = new Float32Array(width * height);
  const rimAt = grow + 1.5;
  for (let k = 0; k < area.length; k++) {
    const d = dist[k];
    const soft = d <= grow ? 1 : Math.max(0, 1 - (d - grow) / 2);
    area[k] = Math.max(union[k], soft);
    edge[k] = Math.min(1, Math.max(0, EDGE_HALF_WIDTH + 0.5 - Math.abs(d - rimAt)));
  }
  return { area, edge };
}
