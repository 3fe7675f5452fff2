// Packs rendered sprites into one texture with a 2 px extruded gutter around each, and writes
// the PNG and its sprite table in the form the game's UI toolkit loads.
import fs from 'node:fs';
import path from 'node:path';
import { PNG } from 'pngjs';

export const GUTTER = 2;
export const MAX_TEXTURE_SIZE = 4096;

const CANDIDATE_SIZES = [256, 512, 1024, 2048, 4096];

// Shelf packing, tallest first. The order is fully fixed (height, width, name) so that two
// runs place every sprite at the same spot.
function shelfPack(sprites, width) {
  const order = [...sprites].sort((a, b) => b.h - a.h || b.w - a.w || (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  const places = new Map();
  let x = 0;
  let y = 0;
  let shelfHeight = 0;
  for (const sprite of order) {
    const slotW = sprite.w + 2 * GUTTER;
    const slotH = sprite.h + 2 * GUTTER;
    if (slotW > width) return null;
    if (x + slotW > width) {
      y += shelfHeight;
      x = 0;
      shelfHeight = 0;
    }
    places.set(sprite.name, { x: x + GUTTER, y: y + GUTTER });
    x += slotW;
    shelfHeight = Math.max(shelfHeight, slotH);
  }
  return { places, usedHeight: y + shelfHeight };
}

function smallestSizeAtLeast(value) {
  return CANDIDATE_SIZES.find((size) => size >= value) ?? null;
}

export function packSprites(sprites) {
  let best = null;
  for (const width of CANDIDATE_SIZES) {
    const packed = shelfPack(sprites, width);
    if (!packed) continue;
    const height = smallestSizeAtLeast(packed.usedHeight);
    if (!height) continue;
    const area = width * height;
    if (!best || area < best.area || (area === best.area && Math.abs(width - height) < Math.abs(best.width - best.height))) {
      best = { width, height, area, places: packed.places };
    }
  }
  if (!best) throw new Error('sprites do not fit into one texture of at most 4096 x 4096');
  return best;
}

function copySprite(target, targetWidth, sprite, place) {
  const { w, h, pixels } = sprite;
  // Pixel (sx, sy) of the sprite, clamped to its edges: the gutter repeats the edge pixels.
  for (let gy = -GUTTER; gy < h + GUTTER; gy++) {
    const sy = Math.min(h - 1, Math.max(0, gy));
    for (let gx = -GUTTER; gx < w + GUTTER; gx++) {
      const sx = Math.min(w - 1, Math.max(0, gx));
      const from = (sy * w + sx) * 4;
      const to = ((place.y + gy) * targetWidth + (place.x + gx)) * 4;
      target[to] = pixels[from];
      target[to + 1] = pixels[from + 1];
      target[to + 2] = pixels[from + 2];
      target[to + 3] = pixels[from + 3];
    }
  }
}

export function buildAtlas(name, sprites) {
  const seen = new Set();
  for (const sprite of sprites) {
    if (seen.has(sprite.name)) throw new Error(`atlas ${name}: sprite "${sprite.name}" twice`);
    seen.add(sprite.name);
  }
  const { width, height, places } = packSprites(sprites);
  const png = new PNG({ width, height, colorType: 6 });
  png.data.fill(0);
  const table = {};
  // Sprite table in name order, so the JSON reads the same after every run.
  const byName = [...sprites].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  for (const sprite of byName) {
    const place = places.get(sprite.name);
    copySprite(png.data, width, sprite, place);
    const entry = { x: place.x, y: place.y, w: sprite.w, h: sprite.h };
    if (sprite.border && sprite.border.some((v) => v !== 0)) entry.border = sprite.border;
    table[sprite.name] = entry;
  }
  return { name, width, height, png, table };
}

export function writeAtlas(atlas, outDir) {
  fs.mkdirSync(outDir, { recursive: true });
  const image = `${atlas.name}.png`;
  fs.writeFileSync(path.join(outDir, image), encodePng(atlas.png));
  const json = { image, width: atlas.width, height: atlas.height, sprites: atlas.table };
  fs.writeFileSync(path.join(outDir, `${atlas.name}.json`), formatTable(json));
}

export function encodePng(png) {
  return PNG.sync.write(png, { colorType: 6, inputColorType: 6, deflateLevel: 9, filterType: -1 });
}

// One sprite per line keeps diffs of the table readable.
function formatTable(json) {
  const lines = Object.entries(json.sprites).map(([key, value]) => `    ${JSON.stringify(key)}: ${JSON.stringify(value)}`);
  return (
    `{\n  "image": ${JSON.stringify(json.image)},\n  "width": ${json.width},\n  "height": ${json.height},\n` +
    `  "sprites": {\n${lines.join(',\n')}\n  }\n}\n`
  );
}
