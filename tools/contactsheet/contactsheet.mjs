// Draws the world map from the layout file (every nation in its own colour, with outlines)
// and the game's atlases beside it, as one PNG to look at.
// Usage: node tools/contactsheet/contactsheet.mjs [--out build/contact/contact.png] [--assets assets]
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
// The world generator's install brings pngjs; this tool has no packages of its own.
const require = createRequire(path.join(repo, 'tools', 'worldgen', 'package.json'));
const { PNG } = require('pngjs');

const args = { out: path.join(repo, 'build', 'contact', 'contact.png'), assets: path.join(repo, 'assets') };
for (let i = 2; i < process.argv.length; i++) {
  if (process.argv[i] === '--out') args.out = path.resolve(process.argv[++i]);
  else if (process.argv[i] === '--assets') args.assets = path.resolve(process.argv[++i]);
  else {
    console.error(`unknown argument ${process.argv[i]}`);
    process.exit(2);
  }
}

class Canvas {
  constructor(width, height, rgb = [255, 255, 255]) {
    this.width = width;
    this.height = height;
    this.data = new Float32Array(width * height * 3);
    for (let k = 0; k < width * height; k++) this.data.set(rgb, k * 3);
  }
  // Draws a picture with its top-left at (x, y), tinted, at the given opacity.
  draw(png, x, y, tint = [1, 1, 1], opacity = 1) {
    for (let j = 0; j < png.height; j++) {
      const ty = y + j;
      if (ty < 0 || ty >= this.height) continue;
      for (let i = 0; i < png.width; i++) {
        const tx = x + i;
        if (tx < 0 || tx >= this.width) continue;
        const s = (j * png.width + i) * 4;
        const a = (png.data[s + 3] / 255) * opacity;
        if (a <= 0) continue;
        const d = (ty * this.width + tx) * 3;
        for (let c = 0; c < 3; c++) {
          const v = png.data[s + c] * tint[c];
          this.data[d + c] = this.data[d + c] * (1 - a) + v * a;
        }
      }
    }
  }
  // Scaled copy: integer factor down (box filter) or up (nearest).
  scaled(down, up = 1) {
    const w = Math.floor((this.width / down) * up);
    const h = Math.floor((this.height / down) * up);
    const out = new Canvas(w, h);
    for (let j = 0; j < h; j++) {
      for (let i = 0; i < w; i++) {
        const sum = [0, 0, 0];
        const sx = Math.floor((i * down) / up);
        const sy = Math.floor((j * down) / up);
        const n = up > 1 ? 1 : down;
        for (let b = 0; b < n; b++) {
          for (let a = 0; a < n; a++) {
            const k = ((sy + b) * this.width + sx + a) * 3;
            for (let c = 0; c < 3; c++) sum[c] += this.data[k + c];
          }
        }
        out.data.set(sum.map((v) => v / (n * n)), (j * w + i) * 3);
      }
    }
    return out;
  }
  crop(x, y, w, h) {
    const out = new Canvas(w, h);
    for (let j = 0; j < h; j++) {
      for (let i = 0; i < w; i++) {
        const k = ((y + j) * this.width + x + i) * 3;
        out.data.set(this.data.subarray(k, k + 3), (j * w + i) * 3);
      }
    }
    return out;
  }
  paste(src, x, y) {
    for (let j = 0; j < src.height; j++) {
      for (let i = 0; i < src.width; i++) {
        const k = (j * src.width + i) * 3;
        const d = ((y + j) * this.width + x + i) * 3;
        if (y + j < this.height && x + i < this.width) this.data.set(src.data.subarray(k, k + 3), d);
      }
    }
  }
  frame(x, y, w, h, rgb) {
    for (let i = x; i < x + w; i++) {
      this.setPixel(i, y, rgb);
      this.setPixel(i, y + h - 1, rgb);
    }
    for (let j = y; j < y + h; j++) {
      this.setPixel(x, j, rgb);
      this.setPixel(x + w - 1, j, rgb);
    }
  }
  setPixel(x, y, rgb) {
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) return;
    this.data.set(rgb, (y * this.width + x) * 3);
  }
  toPng() {
    const png = new PNG({ width: this.width, height: this.height });
    for (let k = 0; k < this.width * this.height; k++) {
      for (let c = 0; c < 3; c++) png.data[k * 4 + c] = Math.round(Math.min(255, Math.max(0, this.data[k * 3 + c])));
      png.data[k * 4 + 3] = 255;
    }
    return PNG.sync.write(png, { deflateLevel: 6 });
  }
}

function loadPng(resource) {
  const file = path.join(args.assets, `${resource}.png`);
  if (!fs.existsSync(file)) return null;
  return PNG.sync.read(fs.readFileSync(file));
}

// A stable, well-spread colour per nation (golden-angle hues).
function colourOf(index) {
  const h = (index * 137.508) % 360;
  const s = 0.55 + 0.25 * ((index * 7) % 3) / 2;
  const l = 0.55 + 0.1 * ((index * 5) % 3 - 1);
  const c = (1 - Math.abs(2 * l - 1)) * s;
  const x = c * (1 - Math.abs(((h / 60) % 2) - 1));
  const m = l - c / 2;
  const [r, g, b] = h < 60 ? [c, x, 0] : h < 120 ? [x, c, 0] : h < 180 ? [0, c, x] : h < 240 ? [0, x, c] : h < 300 ? [x, 0, c] : [c, 0, x];
  return [r + m, g + m, b + m];
}

function composeWorld(layout) {
  const W = layout.mapWidth;
  const H = layout.mapHeight;
  const map = new Canvas(W, H, [20, 40, 60]);
  const toLeft = (x, w) => Math.round(W / 2 + x - w / 2);
  const toTop = (y, h) => Math.round(H / 2 - y - h / 2);
  const ocean = loadPng(layout.ocean.texture);
  if (ocean) map.draw(ocean, toLeft(layout.ocean.x, ocean.width), toTop(layout.ocean.y, ocean.height));
  for (const c of layout.continents) {
    const area = loadPng(c.area.texture);
    if (area) map.draw(area, toLeft(c.area.x, c.area.width), toTop(c.area.y, c.area.height), [0.85, 0.8, 0.65], 0.6);
  }
  let index = 0;
  let missing = 0;
  const edges = [];
  for (const zone of layout.zones) {
    for (const n of zone.nations) {
      const x = toLeft(zone.x + n.x, n.width);
      const y = toTop(zone.y + n.y, n.height);
      const cover = loadPng(`Texture/World/Cover/${n.name}`);
      const edge = loadPng(`Texture/World/Edge/${n.name}`);
      if (!cover || !edge) missing++;
      if (cover) map.draw(cover, x, y, colourOf(index));
      if (edge) edges.push([edge, x, y]);
      index++;
    }
  }
  for (const [edge, x, y] of edges) map.draw(edge, x, y, [0.12, 0.1, 0.1], 0.9);
  for (const c of layout.continents) {
    const edge = loadPng(c.edge.texture);
    if (edge) map.draw(edge, toLeft(c.edge.x, c.edge.width), toTop(c.edge.y, c.edge.height), [1, 1, 1], 0.5);
  }
  return { map, count: index, missing };
}

function main() {
  const layoutFile = path.join(args.assets, 'Layout', 'World.json');
  const layout = JSON.parse(fs.readFileSync(layoutFile, 'utf8'));
  const { map, count, missing } = composeWorld(layout);
  const overview = map.scaled(2);
  // Close-ups at full resolution where small nations crowd together.
  const insets = [
    ['WesternEurope', 700, 560],
    ['Caribbean', 560, 400],
    ['MicronesiaRegion', 900, 560],
  ]
    .map(([zoneKey, w, h]) => {
      const zone = layout.zones.find((z) => z.zone === zoneKey);
      if (!zone) return null;
      const cx = Math.round(layout.mapWidth / 2 + zone.labelX);
      const cy = Math.round(layout.mapHeight / 2 - zone.labelY);
      const x = Math.min(Math.max(0, cx - w / 2), layout.mapWidth - w);
      const y = Math.min(Math.max(0, cy - h / 2), layout.mapHeight - h);
      return map.crop(x, y, w, h);
    })
    .filter(Boolean);
  const atlasDir = path.join(args.assets, 'Atlas');
  const atlases = fs.existsSync(atlasDir)
    ? fs.readdirSync(atlasDir).filter((f) => f.endsWith('.png')).sort().map((f) => PNG.sync.read(fs.readFileSync(path.join(atlasDir, f))))
    : [];
  const gap = 20;
  const insetRow = Math.max(...insets.map((c) => c.height));
  const leftWidth = Math.max(overview.width, insets.reduce((s, c) => s + c.width + gap, 0));
  const atlasWidth = atlases.length ? Math.max(...atlases.map((a) => a.width)) + gap : 0;
  const atlasHeight = atlases.reduce((s, a) => s + a.height + gap, 0);
  const width = gap + leftWidth + gap + atlasWidth;
  const height = gap + Math.max(overview.height + gap + insetRow, atlasHeight) + gap;
  const sheet = new Canvas(width, height, [235, 235, 235]);
  sheet.paste(overview, gap, gap);
  let x = gap;
  for (const inset of insets) {
    sheet.paste(inset, x, gap + overview.height + gap);
    sheet.frame(x - 1, gap + overview.height + gap - 1, inset.width + 2, inset.height + 2, [0, 0, 0]);
    x += inset.width + gap;
  }
  let y = gap;
  for (const atlas of atlases) {
    const ax = gap + leftWidth + gap;
    sheet.draw(atlas, ax, y);
    sheet.frame(ax - 1, y - 1, atlas.width + 2, atlas.height + 2, [0, 0, 0]);
    y += atlas.height + gap;
  }
  fs.mkdirSync(path.dirname(args.out), { recursive: true });
  fs.writeFileSync(args.out, sheet.toPng());
  console.log(`${args.out}: ${count} nations (${missing} without textures), ${atlases.length} atlases`);
}

main();
