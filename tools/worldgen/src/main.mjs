// Builds every world asset of the game from the Natural Earth shapes. Run through ../run.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { NATIONS, ZONES, CONTINENTS, nationKey } from './regions.mjs';
import { loadTopology, nationGeometries, projectPolygon, areaKm2 } from './geo.mjs';
import {
  MAP_WIDTH, MAP_HEIGHT, worldProjection, selectWorldPolygons, nationTextures, oceanPicture,
  continentPictures, toMapX, toMapY,
} from './world.mjs';
import { buildBoard, gradeOf, hardMineCount } from './boardgen.mjs';
import { writePng, writeTexture, whiteWithAlpha } from './png.mjs';
import { localName } from './names.mjs';
import { separateMarkers } from './markers.mjs';
import { blur, shrink } from './raster.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..', '..');
const assets = path.join(repo, 'assets');
const CONTINENT_GROW = 3;

function parseArgs(argv) {
  const args = { out: assets, names: path.join(repo, 'tools', 'localization', 'nation_names.csv') };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--assets') args.out = path.resolve(argv[++i]);
    else if (argv[i] === '--names') args.names = path.resolve(argv[++i]);
    else throw new Error(`unknown argument ${argv[i]}`);
  }
  return args;
}

function writeText(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, text);
}

function csvField(value) {
  const s = String(value);
  return /[",\r\n]/.test(s) ? `"${s.replace(/"/g, '""')}"` : s;
}

function csv(header, rows) {
  return [header, ...rows].map((r) => r.map(csvField).join(',')).join('\n') + '\n';
}

// Generated folders hold nothing but this tool's output, so they are emptied first and a
// nation that leaves the table leaves no stale file behind.
function resetDir(dir) {
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
}

function main() {
  const args = parseArgs(process.argv.slice(2));
  const started = Date.now();
  const topology = loadTopology();
  const geometries = nationGeometries(topology);
  const projection = worldProjection();
  const zoneOrder = new Map(ZONES.map(([z], i) => [z, i]));

  const nations = NATIONS.map(([code, alpha2, english, zone]) => {
    const geometry = geometries.get(code);
    return { code, alpha2, english, zone, key: nationKey(english), geometry, areaKm2: areaKm2(geometry) };
  });
  const keys = new Set();
  for (const n of nations) {
    if (keys.has(n.key)) throw new Error(`duplicate key ${n.key}`);
    if (!zoneOrder.has(n.zone)) throw new Error(`unknown zone ${n.zone} of ${n.key}`);
    keys.add(n.key);
  }
  // Zone by zone; inside a zone the large nations first so that enclaves and small
  // neighbours are drawn over them.
  nations.sort((a, b) => zoneOrder.get(a.zone) - zoneOrder.get(b.zone) || b.areaKm2 - a.areaKm2 || (a.key < b.key ? -1 : 1));

  const dirs = {
    cover: path.join(args.out, 'Texture', 'World', 'Cover'),
    edge: path.join(args.out, 'Texture', 'World', 'Edge'),
    continent: path.join(args.out, 'Texture', 'World', 'Continent'),
    maps: path.join(args.out, 'Json', 'World'),
  };
  for (const dir of Object.values(dirs)) resetDir(dir);

  const land = new Float32Array(MAP_WIDTH * MAP_HEIGHT);
  const report = { enlarged: [], droppedWorldParts: [], droppedBoardParts: [] };

  for (const n of nations) {
    const projected = n.geometry.coordinates.map((p) => projectPolygon(projection, p));
    const parts = selectWorldPolygons(projected);
    const dropped = projected.filter((r) => r.length > 0).length - parts.length;
    if (dropped > 0) report.droppedWorldParts.push(`${n.key} ${dropped}`);
    const t = nationTextures(parts);
    if (t.enlarged) report.enlarged.push(n.key);
    n.texture = t;
    n.mapX = toMapX(t.left + t.width / 2);
    n.mapY = toMapY(t.top + t.height / 2);
    writePng(path.join(dirs.cover, `${n.key}.png`), t.width, t.height, whiteWithAlpha(t.cover, t.width, t.height));
    writePng(path.join(dirs.edge, `${n.key}.png`), t.width, t.height, whiteWithAlpha(t.edge, t.width, t.height));
    stamp(land, MAP_WIDTH, MAP_HEIGHT, t);

    const board = buildBoard(n.geometry);
    if (board.partsUsed < board.partsTotal) report.droppedBoardParts.push(`${n.key} ${board.partsTotal - board.partsUsed}`);
    n.cells = board.cells;
    n.grade = gradeOf(board.cells);
    n.mine = hardMineCount(board.cells, n.grade);
    n.boardRows = board.rows;
    const map = {
      rows: board.rows.length,
      cols: board.rows[0].length,
      difficulty: n.grade,
      rawTileData: board.rows.join(''),
      nation: n.key,
      bgImageName: n.key,
      bgPostionX: 0,
      bgPostionY: 0,
      tileCount: board.cells,
    };
    writeText(path.join(dirs.maps, `${n.key}.txt`), JSON.stringify(map));
  }

  const continents = CONTINENTS.map((name) => buildContinent(name, nations, dirs.continent));
  // Markers of tiny nations that lie under markers of their own size move apart in the layout
  // (their pictures, the continents' land, the intro's backdrop and the zones' anchors stay
  // where the true shapes put them).
  report.movedMarkers = spreadMarkers(nations);
  const zones = ZONES.map(([zone, continent]) => layoutZone(zone, continent, nations.filter((n) => n.zone === zone)));

  const ocean = oceanPicture(projection);
  writeTexture(path.join(args.out, 'Texture', 'World', 'Ocean.png'), ocean.width, ocean.height, ocean.rgba);
  const intro = introBackPicture(land);
  writePng(path.join(args.out, 'Texture', 'World', 'IntroBack.png'), intro.width, intro.height, intro.rgba);

  const layout = {
    version: 1,
    projection: 'EqualEarth',
    mapWidth: MAP_WIDTH,
    mapHeight: MAP_HEIGHT,
    ocean: { texture: 'Texture/World/Ocean', x: 0, y: 0, width: MAP_WIDTH, height: MAP_HEIGHT },
    introBack: { texture: 'Texture/World/IntroBack', x: 0, y: 0, width: MAP_WIDTH, height: MAP_HEIGHT },
    continents,
    zones,
  };
  writeText(path.join(args.out, 'Layout', 'World.json'), JSON.stringify(layout, null, 1) + '\n');

  writeText(
    path.join(args.out, 'CSV', 'World', 'ZoneData.csv'),
    csv(['index', 'zone', 'continent', 'unlock_price'], ZONES.map(([zone, continent], i) => [i + 1, zone, continent, 0])),
  );
  writeText(
    path.join(args.out, 'CSV', 'World', 'NationInfoData.csv'),
    csv(
      ['index', 'name', 'tile', 'grade', 'mine', 'zone', 'maptype', 'mapversion', 'package'],
      nations.map((n, i) => [i + 1, n.key, n.cells, n.grade, n.mine, n.zone, 0, 1, 0]),
    ),
  );
  const byKey = [...nations].sort((a, b) => (a.key < b.key ? -1 : 1));
  writeText(
    args.names,
    csv(['KEY', 'English', 'Japanese', 'Korean'], byKey.map((n) => [n.key, n.english, localName(n.alpha2, 'ja'), localName(n.alpha2, 'ko')])),
  );

  const cells = nations.map((n) => n.cells);
  console.log(`nations: ${nations.length}, zones: ${zones.length}, continents: ${continents.length}`);
  console.log(`cells per board: ${Math.min(...cells)} to ${Math.max(...cells)}`);
  console.log(`enlarged on the map (${report.enlarged.length}): ${report.enlarged.join(' ')}`);
  console.log(`parts left off the map: ${report.droppedWorldParts.join(', ')}`);
  console.log(`parts left off the boards: ${report.droppedBoardParts.join(', ')}`);
  console.log(`markers moved apart: ${report.movedMarkers.map((m) => `${m.key} (${m.dx}, ${-m.dy})`).join(', ')}`);
  console.log(`done in ${((Date.now() - started) / 1000).toFixed(1)} s`);
}

// Gives every tiny nation's marker a spot of its own (markers.mjs) and moves the layout
// positions (markerX, markerY: map units, y up) by as much; returns the moves.
function spreadMarkers(nations) {
  const shapes = nations.map((n) => {
    const t = n.texture;
    const rgba = whiteWithAlpha(t.cover, t.width, t.height);
    const mask = new Uint8Array(t.width * t.height);
    for (let k = 0; k < mask.length; k++) mask[k] = rgba[k * 4 + 3] > 0 ? 1 : 0;
    return { key: n.key, left: t.left, top: t.top, width: t.width, height: t.height, mask, movable: t.enlarged };
  });
  const moves = separateMarkers(shapes);
  for (const move of moves) {
    const n = nations.find((candidate) => candidate.key === move.key);
    n.markerX = move.dx;
    n.markerY = -move.dy;
  }
  return moves;
}

// Adds a nation's cover to a canvas. Neighbours share their border pixels, each covering a
// part, so the parts are added (up to full cover) and no seam shows along the border.
function stamp(canvas, width, height, t) {
  for (let j = 0; j < t.height; j++) {
    const y = t.top + j;
    if (y < 0 || y >= height) continue;
    for (let i = 0; i < t.width; i++) {
      const x = t.left + i;
      if (x < 0 || x >= width) continue;
      const k = y * width + x;
      canvas[k] = Math.min(1, canvas[k] + t.cover[j * t.width + i]);
    }
  }
}

function buildContinent(name, nations, dir) {
  const members = nations.filter((n) => continentOf(n.zone) === name);
  const pad = CONTINENT_GROW + 6;
  let left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
  for (const n of members) {
    left = Math.min(left, n.texture.left);
    top = Math.min(top, n.texture.top);
    right = Math.max(right, n.texture.left + n.texture.width);
    bottom = Math.max(bottom, n.texture.top + n.texture.height);
  }
  left -= pad;
  top -= pad;
  let width = right + pad - left;
  let height = bottom + pad - top;
  width += width % 2;
  height += height % 2;
  const union = new Float32Array(width * height);
  for (const n of members) stamp(union, width, height, { ...n.texture, left: n.texture.left - left, top: n.texture.top - top });
  const { area, edge } = continentPictures(union, width, height, CONTINENT_GROW);
  writeTexture(path.join(dir, `${name}.png`), width, height, whiteWithAlpha(area, width, height));
  writeTexture(path.join(dir, `${name}_Edge.png`), width, height, whiteWithAlpha(edge, width, height));
  const x = toMapX(left + width / 2);
  const y = toMapY(top + height / 2);
  return {
    name,
    x,
    y,
    area: { texture: `Texture/World/Continent/${name}`, x, y, width, height },
    edge: { texture: `Texture/World/Continent/${name}_Edge`, x, y, width, height },
  };
}

function continentOf(zone) {
  return ZONES.find(([z]) => z === zone)[1];
}

// A zone's anchor is the weighted centre of its nations, taken around the map's horizontal
// wrap: a zone on both sides of the antimeridian (the Pacific islands) is anchored where most
// of its land is, not in the middle of the map. Nations are placed relative to the anchor.
function layoutZone(zone, continent, members) {
  let cx = 0, cy = 0, my = 0, w = 0;
  for (const n of members) {
    const weight = Math.sqrt(n.areaKm2);
    const angle = (2 * Math.PI * n.mapX) / MAP_WIDTH;
    cx += Math.cos(angle) * weight;
    cy += Math.sin(angle) * weight;
    my += n.mapY * weight;
    w += weight;
  }
  const x = Math.round((Math.atan2(cy, cx) * MAP_WIDTH) / (2 * Math.PI));
  const y = Math.round(my / w);
  return {
    zone,
    continent,
    x,
    y,
    labelX: x,
    labelY: y,
    nations: members.map((n) => ({
      name: n.key,
      x: n.mapX + (n.markerX ?? 0) - x,
      y: n.mapY + (n.markerY ?? 0) - y,
      width: n.texture.width,
      height: n.texture.height,
    })),
  };
}

// The intro's backdrop: the world's land, blurred, at half the map's resolution (the game
// stretches it over the whole map).
function introBackPicture(land) {
  const half = shrink(land, MAP_WIDTH, MAP_HEIGHT, 2);
  const soft = blur(half.values, half.width, half.height, 3, 3);
  return { width: half.width, height: half.height, rgba: whiteWithAlpha(soft, half.width, half.height) };
}

main();
