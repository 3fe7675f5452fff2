// The title logo shown over the world map in the intro: the game's name beside a folded map
// with a quill writing a dotted route across it.
import fs from 'node:fs';
import path from 'node:path';
import { PNG } from 'pngjs';
import { renderImage } from './render.mjs';
import { encodePng } from './atlas.mjs';
import { FLAG_RED, GOLD, INK, LEAF, PAPER_EDGE, PAPER_LIGHT, SEA } from './palette.mjs';
import { defs, f, flag, linearGradient, path as svgPath, polygon } from './shapes.mjs';

export const LOGO_WIDTH = 1152;
export const LOGO_HEIGHT = 360;
const TITLE = 'Quillmap';
const TITLE_FONT = "'DejaVu Serif', serif";

function foldedMap(x, y, w, h) {
  const panel = w / 3;
  const panels = [
    [[x, y + 12], [x + panel, y], [x + panel, y + h - 12], [x, y + h]],
    [[x + panel, y], [x + 2 * panel, y + 12], [x + 2 * panel, y + h], [x + panel, y + h - 12]],
    [[x + 2 * panel, y + 12], [x + w, y], [x + w, y + h - 12], [x + 2 * panel, y + h]],
  ];
  const shades = ['#f3e4c2', '#e6d2a6', '#f3e4c2'];
  let out = '';
  panels.forEach((points, i) => (out += polygon(points, shades[i], `stroke="${INK}" stroke-width="5" stroke-linejoin="round"`)));
  out += svgPath(`M${x + 22},${y + h * 0.62} q${panel * 0.5},${-h * 0.3} ${panel},${-h * 0.1} t${panel},${h * 0.05} t${panel * 0.7},${-h * 0.25}`, 'none',
    `stroke="${FLAG_RED}" stroke-width="6" stroke-dasharray="4 12" stroke-linecap="round"`);
  out += svgPath(`M${x + 18},${y + h * 0.3} q20,-22 46,-6 q20,16 6,34 q-26,18 -44,4 z`, LEAF, `stroke="${INK}" stroke-width="3" opacity="0.9"`);
  out += svgPath(`M${x + panel * 1.3},${y + h * 0.7} q30,-16 52,4 q10,20 -16,28 q-30,4 -36,-32 z`, SEA, `stroke="${INK}" stroke-width="3" opacity="0.8"`);
  out += flag(x + w - 40, y + h * 0.3, 70);
  return out;
}

function quill(x, y, length, angle) {
  const l = length;
  const vane = `M0,0 C${l * 0.28},${-l * 0.3} ${l * 0.26},${-l * 0.75} ${l * 0.06},${-l} C${-l * 0.2},${-l * 0.7} ${-l * 0.14},${-l * 0.3} 0,0 Z`;
  let out = svgPath(vane, PAPER_LIGHT, `stroke="${INK}" stroke-width="5" stroke-linejoin="round"`);
  out += svgPath(`M0,${l * 0.1} C${l * 0.04},${-l * 0.4} ${l * 0.06},${-l * 0.7} ${l * 0.06},${-l * 0.98}`, 'none', `stroke="${INK}" stroke-width="4"`);
  for (let i = 1; i < 8; i++) {
    const t = 0.15 + i * 0.1;
    out += svgPath(`M${f(l * 0.03)},${f(-l * t)} l${f(l * 0.12)},${f(-l * 0.06)}`, 'none', `stroke="${PAPER_EDGE}" stroke-width="3" stroke-linecap="round"`);
  }
  out += polygon([[-6, 0], [6, 0], [0, l * 0.16]], INK);
  return `<g transform="translate(${x},${y}) rotate(${angle})">${out}</g>`;
}

function logoSvg() {
  let out = defs(
    linearGradient('title', [[0, '#fde7a3'], [0.5, GOLD], [1, '#e0892f']]) +
      '<filter id="drop" x="-10%" y="-10%" width="120%" height="140%"><feGaussianBlur in="SourceAlpha" stdDeviation="5"/>' +
      `<feOffset dx="0" dy="8" result="b"/><feFlood flood-color="${INK}" flood-opacity="0.45"/><feComposite in2="b" operator="in" result="s"/>` +
      '<feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge></filter>',
  );
  let art = foldedMap(40, 120, 250, 170);
  art += quill(250, 250, 210, 32);
  // The name: white halo for any background, ink outline, warm gold fill.
  const text = (extra) => `<text x="318" y="232" font-family="${TITLE_FONT}" font-weight="bold" font-style="italic" font-size="140" ${extra}>${TITLE}</text>`;
  art += text(`fill="none" stroke="${PAPER_LIGHT}" stroke-width="26" stroke-linejoin="round"`);
  art += text(`fill="none" stroke="${INK}" stroke-width="12" stroke-linejoin="round"`);
  art += text('fill="url(#title)"');
  art += svgPath('M322,268 q180,30 370,4 t380,-8', 'none', `stroke="${INK}" stroke-width="6" stroke-linecap="round" stroke-dasharray="2 16"`);
  out += `<g filter="url(#drop)">${art}</g>`;
  return out;
}

export async function writeLogo(file) {
  const pixels = await renderImage(LOGO_WIDTH, LOGO_HEIGHT, logoSvg());
  const png = new PNG({ width: LOGO_WIDTH, height: LOGO_HEIGHT, colorType: 6 });
  pixels.copy(png.data);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, encodePng(png));
}
