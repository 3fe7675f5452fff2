// SVG -> RGBA pixels through rsvg-convert. Every sprite is drawn as its own small SVG document
// at its exact pixel size, so what the atlas holds is what the artwork says, pixel for pixel.
import { execFile } from 'node:child_process';
import { PNG } from 'pngjs';

const RSVG = 'rsvg-convert';
const MAX_PARALLEL = 8;

export function svgDocument(width, height, body, viewBox = `0 0 ${width} ${height}`) {
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" ` +
    `width="${width}" height="${height}" viewBox="${viewBox}">${body}</svg>`
  );
}

function renderOne(svg, width, height) {
  return new Promise((resolve, reject) => {
    // No shell: the arguments go straight to the program.
    const child = execFile(
      RSVG,
      ['--width', String(width), '--height', String(height), '--format', 'png'],
      { encoding: 'buffer', maxBuffer: 256 * 1024 * 1024 },
      (error, stdout, stderr) => {
        if (error) {
          reject(new Error(`${RSVG} failed: ${error.message}\n${stderr.toString()}`));
          return;
        }
        const png = PNG.sync.read(stdout);
        if (png.width !== width || png.height !== height) {
          reject(new Error(`${RSVG} gave ${png.width}x${png.height}, wanted ${width}x${height}`));
          return;
        }
        resolve({ width, height, data: png.data });
      },
    );
    child.stdin.end(svg);
  });
}

// Renders a list of { name, w, h, svg } into { name, w, h, border, pixels } in the same order.
export async function renderSprites(drawings) {
  const results = new Array(drawings.length);
  let next = 0;
  async function worker() {
    while (next < drawings.length) {
      const index = next++;
      const drawing = drawings[index];
      try {
        const image = await renderOne(svgDocument(drawing.w, drawing.h, drawing.svg, drawing.viewBox), drawing.w, drawing.h);
        results[index] = { ...drawing, pixels: image.data };
      } catch (error) {
        throw new Error(`sprite "${drawing.name}": ${error.message}`);
      }
    }
  }
  await Promise.all(Array.from({ length: MAX_PARALLEL }, worker));
  return results;
}

export async function renderImage(width, height, body) {
  const image = await renderOne(svgDocument(width, height, body), width, height);
  return image.data;
}
