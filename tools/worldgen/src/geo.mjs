// Source shapes: Natural Earth 1:50m countries (world-atlas), grouped into the game's nations.
import { createRequire } from 'node:module';
import { feature, merge } from 'topojson-client';
import { geoPath, geoCentroid, geoArea } from 'd3-geo';
import { NATIONS, EXCLUDED_FEATURES, FEATURE_OWNER, SPLIT_FEATURES } from './regions.mjs';

const require = createRequire(import.meta.url);
export const EARTH_RADIUS_KM = 6371.0088;

export function loadTopology() {
  return require('world-atlas/countries-50m.json');
}

// Every nation code -> one GeoJSON MultiPolygon geometry. Features that share a nation are
// merged along their common borders, so no inner border is drawn.
export function nationGeometries(topology) {
  const byCode = new Map();
  const splitPolygons = new Map();
  for (const geometry of topology.objects.countries.geometries) {
    const name = geometry.properties.name;
    if (EXCLUDED_FEATURES.has(name)) continue;
    if (SPLIT_FEATURES[name]) {
      const pick = SPLIT_FEATURES[name];
      for (const polygon of polygonsOf(feature(topology, geometry).geometry)) {
        const [lon] = geoCentroid({ type: 'Polygon', coordinates: polygon });
        const code = pick(lon);
        if (!splitPolygons.has(code)) splitPolygons.set(code, []);
        splitPolygons.get(code).push(polygon);
      }
      continue;
    }
    const code = FEATURE_OWNER[name] || geometry.id;
    if (!code) throw new Error(`feature without a code: ${name}`);
    if (!byCode.has(code)) byCode.set(code, []);
    byCode.get(code).push(geometry);
  }
  const result = new Map();
  for (const [code, geometries] of byCode) {
    const shape = geometries.length === 1 ? feature(topology, geometries[0]).geometry : merge(topology, geometries);
    result.set(code, { type: 'MultiPolygon', coordinates: polygonsOf(shape) });
  }
  for (const [code, polygons] of splitPolygons) result.set(code, { type: 'MultiPolygon', coordinates: polygons });
  for (const [code] of NATIONS) if (!result.has(code)) throw new Error(`no shape for nation ${code}`);
  return result;
}

function polygonsOf(geometry) {
  if (geometry.type === 'Polygon') return [geometry.coordinates];
  if (geometry.type === 'MultiPolygon') return geometry.coordinates;
  throw new Error(`unexpected geometry ${geometry.type}`);
}

export function areaKm2(geometry) {
  return geoArea(geometry) * EARTH_RADIUS_KM * EARTH_RADIUS_KM;
}

// Projected rings of one polygon, as arrays of [x, y] (y down, as d3 projects).
export function projectPolygon(projection, polygon) {
  const rings = [];
  let ring = null;
  const context = {
    beginPath() {},
    moveTo(x, y) {
      ring = [[x, y]];
      rings.push(ring);
    },
    lineTo(x, y) {
      ring.push([x, y]);
    },
    closePath() {
      ring = null;
    },
    arc() {},
  };
  geoPath(projection, context)({ type: 'Polygon', coordinates: polygon });
  return rings.filter((r) => r.length >= 3);
}
