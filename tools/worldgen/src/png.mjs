import { createRequire } from 'node:module';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(import.meta.url);
const { PNG } = require('pngjs');

export function writePng(file, width, height, rgba) {
  const png = new PNG({ width, height, colorType: 6, inputColorType: 6, bitDepth: 8 });
  png.data = Buffer.from(rgba.buffer, rgba.byteOffset, rgba.byteLength);
  const bytes = PNG.sync.write(png, { colorType: 6, deflateLevel: 9, deflateStrategy: 1 });
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, bytes);
  return bytes.length;
}

// The game refuses textures above this on a side (a guard against hostile files), so large
// pictures are written at half resolution, as often as needed; the layout keeps the size the
// picture covers on the map and the game stretches it.
export const MAX_TEXTURE_SIDE = 4096;

export function writeTexture(file, width, height, rgba) {
  let w = width, h = height, data = rgba;
  while (w > MAX_TEXTURE_SIDE || h > MAX_TEXTURE_SIDE) {
    const hw = Math.ceil(w / 2), hh = Math.ceil(h / 2);
    const half = new Uint8Array(hw * hh * 4);
    for (let j = 0; j < hh; j++) {
      for (let i = 0; i < hw; i++) {
        for (let c = 0; c < 4; c++) {
          let sum = 0, n = 0;
          for (let dy = 0; dy < 2; dy++) {
            for (let dx = 0; dx < 2; dx++) {
              const x = 2 * i + dx, y = 2 * j + dy;
              if (x < w && y < h) { sum += data[(y * w + x) * 4 + c]; n++; }
            }
          }
          half[(j * hw + i) * 4 + c] = Math.round(sum / n);
        }
      }
    }
    w = hw; h = hh; data = half;
  }
  writePng(file, w, h, data);
  return { width: w, height: h };
}

// A white picture whose alpha is the given coverage (0..1), so the game can tint it.
export function whiteWithAlpha(alpha, width, height) {
  const rgba = new Uint8Array(width * height * 4);
  for (let k = 0; k < width * height; k++) {
    const a = Math.round(Math.min(1, Math.max(0, alpha[k])) * 255);
    rgba[k * 4] = 255;
    rgba[k * 4 + 1] = 255;
    rgba[k * 4 + 2] = 255;
    rgba[k * 4 + 3] = a;
  }
  return rgba;
}

export function readPng(file) {
  return PNG.sync.read(fs.readFileSync(file));
}
