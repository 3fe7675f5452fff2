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
