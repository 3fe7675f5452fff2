// The UI atlas: buttons, icons, popup frames, bars, effect sprites and the level cards.
import {
  BUTTON_BLUE, BUTTON_GRAY, BUTTON_GREEN, BUTTON_PAPER, BUTTON_RED, BUTTON_YELLOW, FLAG_RED, GOLD, GOLD_DARK,
  INK, INK_SOFT, LEAF_DARK, PAPER, PAPER_DARK, PAPER_EDGE, PAPER_LIGHT, SKY, BOOM_RED, LAND,
} from './palette.mjs';
import { circle, defs, f, flag, line, linearGradient, mine, path, polygon, radialGradient, rect, roundRect, starPoints } from './shapes.mjs';
import { ICON_NAMES, iconGlyph } from './icons.mjs';
import { cellSprite, SETS } from './board_sprites.mjs';

const OUTLINE_FILTER =
  '<filter id="outline" x="-25%" y="-25%" width="150%" height="150%">' +
  '<feMorphology in="SourceAlpha" operator="dilate" radius="3" result="grown"/>' +
  `<feFlood flood-color="${INK}" flood-opacity="0.85"/>` +
  '<feComposite in2="grown" operator="in" result="edge"/>' +
  '<feOffset in="edge" dx="0" dy="2" result="drop"/>' +
  '<feMerge><feMergeNode in="drop"/><feMergeNode in="edge"/><feMergeNode in="SourceGraphic"/></feMerge></filter>';

const SOFT_SHADOW_FILTER =
  '<filter id="shadow" x="-20%" y="-20%" width="140%" height="140%">' +
  '<feGaussianBlur in="SourceAlpha" stdDeviation="3"/><feOffset dx="0" dy="3" result="blur"/>' +
  `<feFlood flood-color="${INK}" flood-opacity="0.35"/><feComposite in2="blur" operator="in" result="shade"/>` +
  '<feMerge><feMergeNode in="shade"/><feMergeNode in="SourceGraphic"/></feMerge></filter>';

// ---- buttons -----------------------------------------------------------------------------------

// A raised round button; pressed ones sit lower with less shadow.
function roundButtonArt(s, colours, pressed, content = '') {
  const r = s * 0.44;
  const cx = s / 2;
  const lift = pressed ? s * 0.015 : s * 0.05;
  const cy = s / 2 - lift + s * 0.02;
  let out = defs(linearGradient('face', [[0, colours.light], [0.55, colours.face], [1, colours.face]]));
  out += circle(cx, s / 2 + s * 0.03, r + s * 0.02, colours.edge);
  out += circle(cx, cy, r + s * 0.02, colours.edge);
  out += circle(cx, cy, r - s * 0.01, pressed ? colours.shadow : 'url(#face)');
  if (!pressed) out += path(`M${f(cx - r * 0.62)},${f(cy - r * 0.42)} A${f(r * 0.75)},${f(r * 0.6)} 0 0 1 ${f(cx + r * 0.62)},${f(cy - r * 0.42)}`, 'none', `stroke="#ffffff" stroke-opacity="0.45" stroke-width="${f(s * 0.035)}" stroke-linecap="round"`);
  return out + `<g transform="translate(0,${f(cy - s / 2)})">${content}</g>`;
}

// A sliced rounded button: corners stay, the middle stretches.
function sliceButtonArt(w, h, colours, pressed) {
  const r = Math.min(w, h) * 0.32;
  const depth = pressed ? 3 : 8;
  const top = pressed ? 6 : 2;
  let out = defs(linearGradient('face', [[0, colours.light], [0.5, colours.face], [1, colours.face]]));
  out += roundRect(2, top + 2, w - 4, h - top - 4, r, colours.edge);
  out += roundRect(4, top + 4, w - 8, h - top - 8, r - 2, colours.shadow);
  out += roundRect(4, top + 4, w - 8, h - top - 8 - depth, r - 2, pressed ? colours.face : 'url(#face)');
  if (!pressed) out += roundRect(14, top + 9, w - 28, 6, 3, '#ffffff', 'opacity="0.4"');
  return out;
}

function iconOnButton(name, s, colour = '#ffffff') {
  return `<g filter="url(#outline)">${iconGlyph(name, s, colour, 0.24)}</g>`;
}

function roundIconButton(s, colours, icon, pressed = false, iconColour = '#ffffff') {
  return defs(OUTLINE_FILTER) + roundButtonArt(s, colours, pressed, iconOnButton(icon, s, iconColour));
}

// The pause menu's switches: the icon on a round cap and a slide switch beside it.
function toggleArt(w, h, icon, on) {
  const colours = on ? BUTTON_GREEN : BUTTON_GRAY;
  const capR = h * 0.44;
  let out = defs(OUTLINE_FILTER + linearGradient('track', [[0, colours.shadow], [1, colours.face]]));
  const trackX = h * 0.85;
  const trackW = w - trackX - 6;
  const trackY = h * 0.24;
  const trackH = h * 0.52;
  out += roundRect(trackX, trackY, trackW, trackH, trackH / 2, colours.edge);
  out += roundRect(trackX + 3, trackY + 3, trackW - 6, trackH - 6, (trackH - 6) / 2, 'url(#track)');
  const knobX = on ? trackX + trackW - trackH / 2 - 1 : trackX + trackH / 2 + 1;
  out += circle(knobX, h / 2 + 2, trackH * 0.5, colours.edge);
  out += circle(knobX, h / 2, trackH * 0.46, PAPER_LIGHT);
  out += circle(h / 2, h / 2 + 3, capR, (on ? BUTTON_BLUE : BUTTON_GRAY).edge);
  out += circle(h / 2, h / 2, capR, (on ? BUTTON_BLUE : BUTTON_GRAY).face);
  out += `<g filter="url(#outline)">${iconGlyph(icon, h, '#ffffff', 0.26)}</g>`;
  return out;
}

// ---- frames and panels -------------------------------------------------------------------------

function popupFrameArt(s) {
  let out = defs(SOFT_SHADOW_FILTER + linearGradient('paper', [[0, PAPER_LIGHT], [1, PAPER]]));
  out += `<g filter="url(#shadow)">${roundRect(8, 6, s - 16, s - 16, 30, INK_SOFT)}</g>`;
  out += roundRect(12, 10, s - 24, s - 24, 26, 'url(#paper)');
  out += `<rect x="24" y="22" width="${s - 48}" height="${s - 48}" rx="16" fill="none" stroke="${PAPER_EDGE}" stroke-width="3"/>`;
  // Dashes would stretch unevenly in the sliced middle, so the stitching is a solid thin line.
  out += `<rect x="30" y="28" width="${s - 60}" height="${s - 60}" rx="12" fill="none" stroke="${PAPER_EDGE}" stroke-opacity="0.5" stroke-width="1.5"/>`;
  return out;
}

function titleRibbonArt(w, h) {
  let out = defs(linearGradient('ribbon', [[0, '#e77a58'], [1, '#c4503a']]));
  const tail = 34;
  out += polygon([[2, 18], [tail + 6, 18], [tail + 6, h - 6], [2, h - 6], [16, (h + 12) / 2]], '#9c3b2a');
  out += polygon([[w - 2, 18], [w - tail - 6, 18], [w - tail - 6, h - 6], [w - 2, h - 6], [w - 16, (h + 12) / 2]], '#9c3b2a');
  out += roundRect(tail - 8, 6, w - 2 * tail + 16, h - 18, 10, '#7e2a1f');
  out += roundRect(tail - 8, 4, w - 2 * tail + 16, h - 22, 10, 'url(#ribbon)');
  out += `<line x1="${tail}" y1="14" x2="${w - tail}" y2="14" stroke="#ffffff" stroke-opacity="0.35" stroke-width="3"/>`;
  out += `<line x1="${tail}" y1="${h - 26}" x2="${w - tail}" y2="${h - 26}" stroke="#ffffff" stroke-opacity="0.35" stroke-width="3"/>`;
  return out;
}

function insetPanelArt(s, fill = PAPER_DARK, edge = PAPER_EDGE) {
  return roundRect(1, 1, s - 2, s - 2, 16, edge) + roundRect(3, 5, s - 6, s - 8, 14, fill);
}

function translucentPanelArt(s, colour, opacity, radius = 18) {
  return roundRect(1, 1, s - 2, s - 2, radius, colour, `opacity="${opacity}"`);
}

function frameOnlyArt(s, colour, width, radius, outer = INK) {
  return `<rect x="${width / 2 + 1}" y="${width / 2 + 1}" width="${s - width - 2}" height="${s - width - 2}" rx="${radius}" fill="none" stroke="${outer}" stroke-width="${width + 3}" stroke-opacity="0.6"/>` +
    `<rect x="${width / 2 + 1}" y="${width / 2 + 1}" width="${s - width - 2}" height="${s - width - 2}" rx="${radius}" fill="none" stroke="${colour}" stroke-width="${width}"/>`;
}

function progressArt(w, h, fill, edge, shine) {
  let out = roundRect(1, 1, w - 2, h - 2, (h - 2) / 2, edge);
  out += roundRect(4, 4, w - 8, h - 8, (h - 8) / 2, fill);
  if (shine) out += roundRect(10, 7, w - 20, 4, 2, '#ffffff', 'opacity="0.45"');
  return out;
}

function maskFrameArt(s, border) {
  // Dark everywhere but a round-cornered window in the middle, with a light frame around it.
  const inner = s - 2 * border;
  return `<path d="M0,0 H${s} V${s} H0 Z M${border + 10},${border} H${border + inner - 10} Q${border + inner},${border} ${border + inner},${border + 10} V${border + inner - 10} Q${border + inner},${border + inner} ${border + inner - 10},${border + inner} H${border + 10} Q${border},${border + inner} ${border},${border + inner - 10} V${border + 10} Q${border},${border} ${border + 10},${border} Z" fill="#1b140d" fill-opacity="0.62" fill-rule="evenodd"/>` +
    `<rect x="${border - 3}" y="${border - 3}" width="${inner + 6}" height="${inner + 6}" rx="12" fill="none" stroke="${GOLD}" stroke-width="5"/>`;
}

function imageFrameArt(s, border) {
  const inner = s - 2 * border;
  return defs(SOFT_SHADOW_FILTER) +
    `<g filter="url(#shadow)"><path d="M6,4 H${s - 6} V${s - 8} H6 Z M${border},${border} V${border + inner} H${border + inner} V${border} Z" fill="${PAPER_LIGHT}" fill-rule="evenodd"/></g>` +
    `<rect x="${border - 2}" y="${border - 2}" width="${inner + 4}" height="${inner + 4}" fill="none" stroke="${PAPER_EDGE}" stroke-width="3"/>`;
}

function imageLoadingArt(s) {
  let out = roundRect(4, 4, s - 8, s - 8, 14, PAPER_DARK);
  out += polygon([[s * 0.18, s * 0.74], [s * 0.4, s * 0.42], [s * 0.56, s * 0.62], [s * 0.66, s * 0.5], [s * 0.84, s * 0.74]], PAPER_EDGE);
  out += circle(s * 0.68, s * 0.3, s * 0.08, PAPER_EDGE);
  return out;
}

function spinnerArt(s) {
  let out = '';
  const n = 12;
  for (let i = 0; i < n; i++) {
    const a = (Math.PI * 2 * i) / n - Math.PI / 2;
    const opacity = 0.15 + (0.85 * i) / (n - 1);
    out += circle(s / 2 + Math.cos(a) * s * 0.36, s / 2 + Math.sin(a) * s * 0.36, s * (0.045 + 0.03 * (i / (n - 1))), PAPER_LIGHT, `opacity="${opacity.toFixed(3)}" stroke="${INK}" stroke-width="1.5" stroke-opacity="${(opacity * 0.6).toFixed(3)}"`);
  }
  // A little quill nib in the middle: the game's own loading mark.
  out += path(`M${s / 2},${s * 0.34} Q${s * 0.6},${s * 0.5} ${s / 2},${s * 0.68} Q${s * 0.4},${s * 0.5} ${s / 2},${s * 0.34} Z`, GOLD, `stroke="${INK}" stroke-width="2"`);
  out += line(s / 2, s * 0.42, s / 2, s * 0.6, INK, 2);
  return out;
}

// ---- effects -----------------------------------------------------------------------------------

function glowArt(s, colour = '#ffffff') {
  return defs(radialGradient('glow', [[0, colour, 1], [0.35, colour, 0.55], [1, colour, 0]])) + circle(s / 2, s / 2, s / 2, 'url(#glow)');
}

function ringArt(s, colour, width, soft = false) {
  let out = '';
  if (soft) out += `<circle cx="${s / 2}" cy="${s / 2}" r="${s / 2 - width * 1.2}" fill="none" stroke="${colour}" stroke-width="${width * 2.2}" stroke-opacity="0.25"/>`;
  out += `<circle cx="${s / 2}" cy="${s / 2}" r="${s / 2 - width * 1.2}" fill="none" stroke="${colour}" stroke-width="${width}"/>`;
  return out;
}

function cellChipArt(s) {
  // A chip of a closed cell flying off as the cell opens.
  let out = roundRect(s * 0.12, s * 0.12, s * 0.76, s * 0.76, s * 0.14, LAND.seam);
  out += roundRect(s * 0.14, s * 0.13, s * 0.72, s * 0.7, s * 0.12, LAND.light);
  out += roundRect(s * 0.2, s * 0.19, s * 0.6, s * 0.58, s * 0.1, LAND.face);
  return out;
}

function sparkArt(s, colour) {
  return path(`M${s / 2},0 Q${s * 0.56},${s * 0.44} ${s},${s / 2} Q${s * 0.56},${s * 0.56} ${s / 2},${s} Q${s * 0.44},${s * 0.56} 0,${s / 2} Q${s * 0.44},${s * 0.44} ${s / 2},0 Z`, colour);
}

function starArt(s) {
  return defs(linearGradient('gold', [[0, '#ffe9a0'], [1, GOLD]])) +
    polygon(starPoints(s / 2, s * 0.53, s * 0.46), GOLD_DARK, 'stroke-linejoin="round"') +
    polygon(starPoints(s / 2, s * 0.5, s * 0.44), 'url(#gold)', `stroke="${GOLD_DARK}" stroke-width="${s * 0.03}" stroke-linejoin="round"`) +
    polygon(starPoints(s * 0.46, s * 0.44, s * 0.12), '#ffffff', 'opacity="0.6"');
}

function fireworkBurstArt(s) {
  const colours = [GOLD, '#f08a5d', '#ef5b7b', '#6bc5e8', '#9ad16b', '#fff1b8'];
  let out = '';
  const rays = 16;
  for (let i = 0; i < rays; i++) {
    const a = (Math.PI * 2 * i) / rays;
    const r0 = s * 0.12;
    const r1 = s * (i % 2 === 0 ? 0.44 : 0.36);
    out += line(s / 2 + Math.cos(a) * r0, s / 2 + Math.sin(a) * r0, s / 2 + Math.cos(a) * r1, s / 2 + Math.sin(a) * r1, colours[i % colours.length], s * 0.025);
    out += circle(s / 2 + Math.cos(a) * (r1 + s * 0.03), s / 2 + Math.sin(a) * (r1 + s * 0.03), s * 0.02, colours[(i + 2) % colours.length]);
  }
  return out;
}

function streakArt(w, h) {
  return defs(linearGradient('streak', [[0, '#ffffff', 0], [0.7, '#ffffff', 0.7], [1, '#ffffff', 1]])) +
    roundRect(w * 0.3, 1, w * 0.4, h - 2, w * 0.2, 'url(#streak)');
}

function hintSpinArt(s) {
  // A dashed compass ring with four arrows: it turns one way while the lens turns the other.
  let out = `<circle cx="${s / 2}" cy="${s / 2}" r="${s * 0.4}" fill="none" stroke="${INK}" stroke-opacity="0.55" stroke-width="${s * 0.07}"/>`;
  out += `<circle cx="${s / 2}" cy="${s / 2}" r="${s * 0.4}" fill="none" stroke="${GOLD}" stroke-width="${s * 0.045}" stroke-dasharray="${f(s * 0.12)} ${f(s * 0.07)}"/>`;
  for (let i = 0; i < 4; i++) {
    const a = (Math.PI / 2) * i;
    const tip = [s / 2 + Math.cos(a) * s * 0.49, s / 2 + Math.sin(a) * s * 0.49];
    const l = [s / 2 + Math.cos(a - 0.18) * s * 0.33, s / 2 + Math.sin(a - 0.18) * s * 0.33];
    const r = [s / 2 + Math.cos(a + 0.18) * s * 0.33, s / 2 + Math.sin(a + 0.18) * s * 0.33];
    out += polygon([tip, l, r], GOLD, `stroke="${INK}" stroke-width="2" stroke-linejoin="round"`);
  }
  return out;
}

function hintFindArt(s) {
  let out = defs(OUTLINE_FILTER + radialGradient('lens', [[0, '#ffffff', 0.75], [1, SKY, 0.45]]));
  out += circle(s * 0.44, s * 0.44, s * 0.26, 'url(#lens)');
  out += `<g filter="url(#outline)">${iconGlyph('magnifier', s, GOLD, 0.1)}</g>`;
  return out;
}

function hintFrameArt(s) {
  return defs(radialGradient('halo', [[0.6, GOLD, 0], [0.8, GOLD, 0.5], [1, GOLD, 0]])) +
    roundRect(2, 2, s - 4, s - 4, s * 0.2, 'url(#halo)') +
    `<rect x="${s * 0.12}" y="${s * 0.12}" width="${s * 0.76}" height="${s * 0.76}" rx="${s * 0.1}" fill="none" stroke="${GOLD}" stroke-width="${s * 0.05}"/>`;
}

function undoMarkerArt(s) {
  let out = defs(OUTLINE_FILTER);
  out += `<circle cx="${s / 2}" cy="${s / 2}" r="${s * 0.38}" fill="none" stroke="${GOLD}" stroke-width="${s * 0.06}" stroke-dasharray="${f(s * 0.14)} ${f(s * 0.06)}"/>`;
  out += circle(s / 2, s / 2, s * 0.26, BUTTON_BLUE.face, `stroke="${BUTTON_BLUE.edge}" stroke-width="3"`);
  out += `<g filter="url(#outline)">${iconGlyph('undo', s, '#ffffff', 0.33)}</g>`;
  return out;
}

function touchRingArt(s) {
  return defs(radialGradient('touch', [[0, '#ffffff', 0], [0.7, '#ffffff', 0.15], [0.86, '#ffffff', 0.9], [1, '#ffffff', 0]])) +
    circle(s / 2, s / 2, s / 2, 'url(#touch)');
}

function completeStampArt(s) {
  let out = defs(OUTLINE_FILTER);
  out += circle(s / 2, s / 2, s * 0.44, BOOM_RED, 'opacity="0.9"');
  out += `<circle cx="${s / 2}" cy="${s / 2}" r="${s * 0.37}" fill="none" stroke="${PAPER_LIGHT}" stroke-width="${s * 0.03}" stroke-dasharray="${f(s * 0.05)} ${f(s * 0.03)}"/>`;
  out += `<g filter="url(#outline)">${iconGlyph('check', s, PAPER_LIGHT, 0.27)}</g>`;
  return `<g transform="rotate(-12 ${s / 2} ${s / 2})">${out}</g>`;
}

function newBadgeArt(s) {
  return defs(OUTLINE_FILTER) + circle(s / 2, s / 2 + 2, s * 0.44, '#7e2a1f') + circle(s / 2, s / 2, s * 0.44, BOOM_RED) +
    `<g filter="url(#outline)">${iconGlyph('new_mark', s, '#ffffff', 0.2)}</g>`;
}

function tickArt(s) {
  return defs(OUTLINE_FILTER) + circle(s / 2, s / 2, s * 0.44, BUTTON_GREEN.edge) + circle(s / 2, s / 2 - 1, s * 0.42, BUTTON_GREEN.face) +
    `<g filter="url(#outline)">${iconGlyph('check', s, '#ffffff', 0.22)}</g>`;
}

// The board screen's backdrop, stretched to the whole screen: a chart's sea with a faint
// graticule, kept calm so the cells stand out.
function boardBackArt(w, h) {
  let out = defs(radialGradient('sea', [[0, '#5f9fb8'], [1, '#3d7491']], 0.5, 0.45, 0.75));
  out += rect(0, 0, w, h, 'url(#sea)');
  for (let i = 1; i < 8; i++) out += line((w * i) / 8, 0, (w * i) / 8, h, '#ffffff', 1, 'opacity="0.08"');
  for (let i = 1; i < 5; i++) out += line(0, (h * i) / 5, w, (h * i) / 5, '#ffffff', 1, 'opacity="0.08"');
  return out;
}

// ---- level cards ----------------------------------------------------------------------------------

const LEVEL_SCENES = [
  // Easy: green meadows by the sea.
  { sky: ['#e8f3e6', '#f8f2dc'], hills: ['#b8d69a', '#9cc47e', '#7fae66'], accent: LEAF_DARK, sun: '#f6dc86' },
  // Hard: amber ridges.
  { sky: ['#f6e7c8', '#fbf0da'], hills: ['#e9c88a', '#d8a860', '#bd8a45'], accent: '#86590c', sun: '#f4b860' },
  // Crazy: dusk over stormy peaks.
  { sky: ['#e6dde8', '#f3ecef'], hills: ['#c6b3c8', '#a893ab', '#85708a'], accent: '#564a56', sun: '#e9b7c4' },
];

function levelCardArt(w, h, level) {
  const scene = LEVEL_SCENES[level];
  let out = defs(SOFT_SHADOW_FILTER + linearGradient('sky', [[0, scene.sky[0]], [1, scene.sky[1]]]) +
    `<clipPath id="card"><rect x="14" y="12" width="${w - 28}" height="${h - 28}" rx="20"/></clipPath>`);
  out += `<g filter="url(#shadow)">${roundRect(10, 8, w - 20, h - 20, 24, PAPER_EDGE)}</g>`;
  out += roundRect(12, 10, w - 24, h - 24, 22, PAPER_LIGHT);
  let scenery = rect(0, 0, w, h, 'url(#sky)');
  scenery += circle(w * 0.8, h * 0.3, h * 0.12, scene.sun, 'opacity="0.8"');
  const peaks = level === 0 ? 0.1 : level === 1 ? 0.28 : 0.42;
  scene.hills.forEach((colour, i) => {
    const base = h * (0.66 + i * 0.09);
    const amp = h * (peaks + 0.05) * (1 - i * 0.25);
    let d = `M0,${h} L0,${f(base)}`;
    const steps = 6 + i * 2;
    for (let k = 1; k <= steps; k++) {
      const x = (w * k) / steps;
      const up = ((k + i + level) % 2 === 0 ? 1 : 0.35) * amp;
      d += level === 0 ? ` Q${f(x - w / steps / 2)},${f(base - up)} ${f(x)},${f(base)}` : ` L${f(x - w / steps / 2)},${f(base - up)} L${f(x)},${f(base)}`;
    }
    scenery += path(`${d} L${w},${h} Z`, colour);
  });
  if (level === 2) {
    for (let i = 0; i < 3; i++) scenery += path(`M${w * (0.15 + i * 0.22)},${h * 0.22} q12,-14 24,0 q12,-10 22,2 q8,10 -4,12 h-40 q-12,-2 -2,-14 z`, '#ffffff', 'opacity="0.6"');
  }
  out += `<g clip-path="url(#card)">${scenery}</g>`;
  out += `<rect x="14" y="12" width="${w - 28}" height="${h - 28}" rx="20" fill="none" stroke="${scene.accent}" stroke-opacity="0.5" stroke-width="3"/>`;
  // Compass rose in the corner: the map's level mark.
  out += `<g transform="translate(${w * 0.12},${h * 0.78})">` +
    polygon([[0, -20], [6, 0], [0, 20], [-6, 0]], scene.accent) + polygon([[-20, 0], [0, -6], [20, 0], [0, 6]], scene.accent, 'opacity="0.6"') + '</g>';
  for (let i = 0; i <= level; i++) out += polygon(starPoints(w - 40 - i * 30, h - 42, 11), GOLD, `stroke="${GOLD_DARK}" stroke-width="2" stroke-linejoin="round"`);
  return out;
}

// ---- the table ------------------------------------------------------------------------------------

const ICON_SIZE = 96;
const ROUND = 112;
const SMALL_ROUND = 96;

function sliced(name, w, h, border, svg) {
  return { name, w, h, border, svg };
}

function iconSprite(name) {
  return { name: `icon_${name}`, w: ICON_SIZE, h: ICON_SIZE, svg: defs(OUTLINE_FILTER) + `<g filter="url(#outline)">${iconGlyph(name, ICON_SIZE, '#ffffff', 0.12)}</g>` };
}

export const BUTTON_COLOURS = { green: BUTTON_GREEN, yellow: BUTTON_YELLOW, red: BUTTON_RED, blue: BUTTON_BLUE, gray: BUTTON_GRAY, paper: BUTTON_PAPER };

export function uiDrawings() {
  const drawings = [];
  const add = (drawing) => drawings.push(drawing);

  // Buttons the game swaps by name.
  add({ name: 'bt_flag_on', w: ROUND, h: ROUND, svg: defs(OUTLINE_FILTER) + circle(ROUND / 2, ROUND / 2, ROUND / 2, GOLD, 'opacity="0.55"') + roundButtonArt(ROUND, BUTTON_YELLOW, false, `<g filter="url(#outline)">${iconGlyph('flag_mode', ROUND, FLAG_RED, 0.26)}</g>`) });
  add({ name: 'bt_flag_off', w: ROUND, h: ROUND, svg: defs(OUTLINE_FILTER) + roundButtonArt(ROUND, BUTTON_PAPER, false, `<g filter="url(#outline)">${iconGlyph('flag_mode', ROUND, FLAG_RED, 0.26)}</g>`) });
  add({ name: 'bt_main_soundon', w: SMALL_ROUND, h: SMALL_ROUND, svg: roundIconButton(SMALL_ROUND, BUTTON_BLUE, 'sound_on') });
  add({ name: 'bt_main_soundoff', w: SMALL_ROUND, h: SMALL_ROUND, svg: roundIconButton(SMALL_ROUND, BUTTON_GRAY, 'sound_off') });
  add({ name: 'bt_main_viveon', w: SMALL_ROUND, h: SMALL_ROUND, svg: roundIconButton(SMALL_ROUND, BUTTON_BLUE, 'vibrate_on') });
  add({ name: 'bt_main_viveoff', w: SMALL_ROUND, h: SMALL_ROUND, svg: roundIconButton(SMALL_ROUND, BUTTON_GRAY, 'vibrate_off') });
  add({ name: 'bt_pause_soundon', w: 200, h: 88, svg: toggleArt(200, 88, 'sound_on', true) });
  add({ name: 'bt_pause_soundoff', w: 200, h: 88, svg: toggleArt(200, 88, 'sound_off', false) });
  add({ name: 'bt_pause_viveon', w: 200, h: 88, svg: toggleArt(200, 88, 'vibrate_on', true) });
  add({ name: 'bt_pause_viveoff', w: 200, h: 88, svg: toggleArt(200, 88, 'vibrate_off', false) });
  add(sliced('bt_select', 96, 96, [40, 40, 40, 40], sliceButtonArt(96, 96, BUTTON_YELLOW, false)));
  add(sliced('bt_select02', 96, 96, [40, 40, 40, 40], sliceButtonArt(96, 96, BUTTON_GRAY, false)));
  add({ name: 'bt_play_1x', w: SMALL_ROUND, h: SMALL_ROUND, svg: roundIconButton(SMALL_ROUND, BUTTON_BLUE, 'play') });
  add({ name: 'bt_play_2x', w: SMALL_ROUND, h: SMALL_ROUND, svg: roundIconButton(SMALL_ROUND, BUTTON_YELLOW, 'play_fast') });

  // General buttons: sliced bars in two looks, and round caps for icon buttons.
  for (const [colour, colours] of Object.entries(BUTTON_COLOURS)) {
    add(sliced(`ui_button_${colour}`, 96, 96, [40, 40, 40, 40], sliceButtonArt(96, 96, colours, false)));
    add(sliced(`ui_button_${colour}_pressed`, 96, 96, [40, 40, 40, 40], sliceButtonArt(96, 96, colours, true)));
    add({ name: `ui_button_round_${colour}`, w: ROUND, h: ROUND, svg: roundButtonArt(ROUND, colours, false) });
    add({ name: `ui_button_round_${colour}_pressed`, w: ROUND, h: ROUND, svg: roundButtonArt(ROUND, colours, true) });
  }

  for (const name of ICON_NAMES) add(iconSprite(name));

  // Frames, panels and bars.
  add(sliced('ui_popup_frame', 160, 160, [56, 56, 56, 56], popupFrameArt(160)));
  add(sliced('ui_popup_title', 200, 84, [72, 0, 72, 0], titleRibbonArt(200, 84)));
  add(sliced('ui_panel_inset', 64, 64, [24, 24, 24, 24], insetPanelArt(64)));
  add(sliced('ui_row_back', 64, 64, [24, 24, 24, 24], insetPanelArt(64, PAPER_LIGHT, PAPER_EDGE)));
  add(sliced('ui_text_back', 64, 64, [24, 24, 24, 24], translucentPanelArt(64, '#2a1f14', 0.72)));
  add(sliced('ui_hud_bar', 64, 64, [24, 24, 24, 24], translucentPanelArt(64, PAPER_LIGHT, 0.9) + `<rect x="2" y="2" width="60" height="60" rx="17" fill="none" stroke="${PAPER_EDGE}" stroke-width="3"/>`));
  add(sliced('ui_shadow', 64, 64, [28, 28, 28, 28], defs('<filter id="b"><feGaussianBlur stdDeviation="6"/></filter>') + `<rect x="12" y="12" width="40" height="40" rx="12" fill="${INK}" opacity="0.5" filter="url(#b)"/>`));
  add(sliced('ui_progress_back', 64, 32, [16, 15, 16, 15], progressArt(64, 32, '#6b5a45', INK, false)));
  add(sliced('ui_progress_fill', 64, 32, [16, 15, 16, 15], progressArt(64, 32, GOLD, GOLD_DARK, true)));
  add(sliced('ui_minimap_back', 64, 64, [20, 20, 20, 20], translucentPanelArt(64, '#1f3a48', 0.6, 14) + `<rect x="2" y="2" width="60" height="60" rx="13" fill="none" stroke="${PAPER_LIGHT}" stroke-opacity="0.8" stroke-width="3"/>`));
  add(sliced('ui_minimap_frame', 48, 48, [12, 12, 12, 12], frameOnlyArt(48, GOLD, 4, 6)));
  add(sliced('ui_loading_back', 64, 64, [24, 24, 24, 24], translucentPanelArt(64, '#1b140d', 0.7)));
  add({ name: 'ui_loading_spinner', w: 128, h: 128, svg: spinnerArt(128) });
  add(sliced('ui_image_frame', 96, 96, [24, 24, 24, 24], imageFrameArt(96, 18)));
  add({ name: 'ui_image_loading', w: 128, h: 128, svg: imageLoadingArt(128) });
  add(sliced('ui_mask_frame', 128, 128, [40, 40, 40, 40], maskFrameArt(128, 40)));
  add(sliced('ui_white', 8, 8, [0, 0, 0, 0], rect(0, 0, 8, 8, '#ffffff')));
  add({ name: 'ui_glow', w: 128, h: 128, svg: glowArt(128) });
  add({ name: 'ui_dot', w: 32, h: 32, svg: circle(16, 16, 13, '#ffffff') });
  add({ name: 'ui_tick', w: 64, h: 64, svg: tickArt(64) });
  add({ name: 'ui_complete', w: 128, h: 128, svg: completeStampArt(128) });
  add({ name: 'ui_new_badge', w: 48, h: 48, svg: newBadgeArt(48) });
  add({ name: 'ui_board_back', w: 256, h: 160, svg: boardBackArt(256, 160) });
  for (let level = 0; level < 3; level++) add({ name: `ui_level_back_${level}`, w: 400, h: 240, svg: levelCardArt(400, 240, level) });

  // Effect sprites.
  add({ name: 'fx_open_burst', w: 64, h: 64, svg: cellChipArt(64) });
  add({ name: 'fx_open_spark', w: 32, h: 32, svg: sparkArt(32, '#fff6d6') });
  add({ name: 'fx_flag', w: 96, h: 96, svg: flag(48, 48, 76) });
  add({ name: 'fx_flag_ring', w: 128, h: 128, svg: ringArt(128, GOLD, 7, true) });
  add({ name: 'fx_ring', w: 128, h: 128, svg: ringArt(128, '#ffffff', 6) });
  add({ name: 'fx_touch_ring', w: 96, h: 96, svg: touchRingArt(96) });
  add({ name: 'fx_mine', w: 96, h: 96, svg: mine(48, 48, 80) });
  add({ name: 'fx_star', w: 96, h: 96, svg: starArt(96) });
  add({ name: 'fx_firework_particle', w: 32, h: 32, svg: glowArt(32) });
  add({ name: 'fx_firework_spark', w: 16, h: 64, svg: streakArt(16, 64) });
  add({ name: 'fx_firework_burst', w: 256, h: 256, svg: fireworkBurstArt(256) });
  add({ name: 'fx_hint_spin', w: 160, h: 160, svg: hintSpinArt(160) });
  add({ name: 'fx_hint_find', w: 112, h: 112, svg: hintFindArt(112) });
  add({ name: 'fx_hint_frame', w: 128, h: 128, svg: hintFrameArt(128) });
  add({ name: 'fx_undo_marker', w: 128, h: 128, svg: undoMarkerArt(128) });
  // The hint result shows these two cell pictures by name; the UI atlas carries them too so the
  // hint result widget can live in the popup layer.
  add(cellSprite('block_mine', SETS[0]));
  add(cellSprite('block_0', SETS[0]));
  return drawings;
}

