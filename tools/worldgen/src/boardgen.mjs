// A nation's board: its shape in an equal-area projection centred on its main landmass,
// rasterised at a resolution that gives it a number of cells growing with its area.
import { geoAzimuthalEqualArea, geoArea, geoCentroid } from 'd3-geo';
import { projectPolygon, EARTH_RADIUS_KM } from './geo.mjs';
import { ringsArea, ringsBounds, translateRings } from './raster.mjs';
import { rasteriseBoard, cropToRows } from './board.mjs';
import { boxGap } from './world.mjs';

export const MIN_CELLS = 40;
export const MAX_CELLS = 2500;
const CELLS_PER_SQRT_KM2 = 0.6;

export function targetCells(areaKm2) {
  const n = Math.round(MIN_CELLS + CELLS_PER_SQRT_KM2 * Math.sqrt(areaKm2));
  return Math.min(MAX_CELLS, Math.max(MIN_CELLS, n));
}

// Board size grades: small boards are the easy ones.
export function gradeOf(cells) {
  if (cells <= 80) return 1;
  if (cells <= 200) return 2;
  if (cells <= 500) return 3;
  if (cells <= 1200) return 4;
  return 5;
}

const GRADE_FACTOR = [0, 0.1, 0.11, 0.115, 0.12, 0.122];

// The game's mine count for a table row at the Hard level (factor 1.0), in single precision.
export function hardMineCount(cells, grade) {
  if (grade === 0) return 3;
  if (grade < 1 || grade > 5) return 0;
  const base = Math.fround(Math.fround(cells) * Math.fround(GRADE_FACTOR[grade]));
  return Math.trunc(Math.fround(base * Math.fround(1.0)));
}

// Which parts of the nation make its board. Large parts near the main landmass always count;
// small islands count when they lie close to those. Far islands (Hawaii, the Canaries,
// overseas departments) would turn the board into a few specks in a sea of empty positions.
export function selectBoardPolygons(parts) {
  let main = parts[0];
  for (const p of parts) if (p.area > main.area) main = p;
  const mainDiag = Math.hypot(main.b.x1 - main.b.x0, main.b.y1 - main.b.y0);
  const big = parts.filter((p) => p === main || (p.area >= 0.05 * main.area && boxGap(p.b, main.b) <= mainDiag));
  const bigBox = ringsBounds(big.flatMap((p) => p.rings));
  const reach = 0.15 * Math.hypot(bigBox.x1 - bigBox.x0, bigBox.y1 - bigBox.y0);
  return parts.filter((p) => big.includes(p) || boxGap(p.b, bigBox) <= reach);
}

export function buildBoard(geometry) {
  const polygons = geometry.coordinates;
  let main = polygons[0];
  for (const p of polygons) {
    if (geoArea({ type: 'Polygon', coordinates: p }) > geoArea({ type: 'Polygon', coordinates: main })) main = p;
  }
  const [lon, lat] = geoCentroid({ type: 'Polygon', coordinates: main });
  const projection = geoAzimuthalEqualArea().rotate([-lon, -lat]).scale(EARTH_RADIUS_KM).translate([0, 0]);
  const parts = polygons
    .map((p) => projectPolygon(projection, p))
    .filter((rings) => rings.length > 0)
    .map((rings) => ({ rings, area: ringsArea(rings), b: ringsBounds(rings) }));
  const totalArea = geoArea(geometry) * EARTH_RADIUS_KM * EARTH_RADIUS_KM;
  const target = targetCells(totalArea);
  const chosen = selectBoardPolygons(parts);
  const chosenArea = chosen.reduce((s, p) => s + p.area, 0);
  const box = ringsBounds(chosen.flatMap((p) => p.rings));
  const count = (cellKm) => rasterAt(chosen, box, cellKm);
  const result = searchCellSize(count, Math.sqrt(chosenArea / target), target);
  return { ...result, target, partsTotal: parts.length, partsUsed: chosen.length };
}

function rasterAt(parts, box, cellKm) {
  const width = Math.ceil((box.x1 - box.x0) / cellKm) + 2;
  const height = Math.ceil((box.y1 - box.y0) / cellKm) + 2;
  const polygons = parts.map((p) => translateRings(p.rings, -box.x0 + cellKm, -box.y0 + cellKm, 1 / cellKm));
  const cells = rasteriseBoard(polygons, width, height);
  let n = 0;
  for (const c of cells) n += c;
  return { cells, width, height, n };
}

// Cell size whose board has about `target` cells. The count falls as cells grow, though not
// strictly, so the search keeps the best size it has seen.
function searchCellSize(count, start, target) {
  const tolerance = Math.max(1, Math.round(target * 0.02));
  let size = start;
  let small = null;
  let large = null;
  let best = null;
  for (let step = 0; step < 40; step++) {
    const r = count(size);
    if (r.n > 0 && (!best || Math.abs(r.n - target) < Math.abs(best.n - target))) best = { ...r, cellKm: size };
    if (r.n > 0 && Math.abs(r.n - target) <= tolerance) break;
    if (r.n > target) small = size;
    else large = size;
    if (small !== null && large !== null) size = Math.sqrt(small * large);
    else if (r.n === 0) size /= 2;
    else size *= Math.sqrt(r.n / target);
  }
  if (!best) throw new Error('no cell size gives this nation any cells');
  const rows = cropToRows(best.cells, best.width, best.height);
  return { rows, cells: best.n, cellKm: best.cellKm };
}
