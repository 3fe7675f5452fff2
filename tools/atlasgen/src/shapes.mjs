// Small drawing pieces shared by the board cells, the icons and the effect sprites.
// Every function returns SVG markup; sizes are in the sprite's own pixels.
import { FLAG_RED, FLAG_RED_DARK, INK, MINE, FONT_SANS } from './palette.mjs';

export const f = (v) => Number(v.toFixed(2));

export function rect(x, y, w, h, fill, extra = '') {
  return `<rect x="${f(x)}" y="${f(y)}" width="${f(w)}" height="${f(h)}" fill="${fill}" ${extra}/>`;
}

export function roundRect(x, y, w, h, r, fill, extra = '') {
  return `<rect x="${f(x)}" y="${f(y)}" width="${f(w)}" height="${f(h)}" rx="${f(r)}" ry="${f(r)}" fill="${fill}" ${extra}/>`;
}

export function circle(cx, cy, r, fill, extra = '') {
  return `<circle cx="${f(cx)}" cy="${f(cy)}" r="${f(r)}" fill="${fill}" ${extra}/>`;
}

export function line(x1, y1, x2, y2, stroke, width, extra = '') {
  return `<line x1="${f(x1)}" y1="${f(y1)}" x2="${f(x2)}" y2="${f(y2)}" stroke="${stroke}" stroke-width="${f(width)}" stroke-linecap="round" ${extra}/>`;
}

export function path(d, fill, extra = '') {
  return `<path d="${d}" fill="${fill}" ${extra}/>`;
}

export function polygon(points, fill, extra = '') {
  return `<polygon points="${points.map(([x, y]) => `${f(x)},${f(y)}`).join(' ')}" fill="${fill}" ${extra}/>`;
}

export function group(content, transform) {
  return transform ? `<g transform="${transform}">${content}</g>` : `<g>${content}</g>`;
}

export function linearGradient(id, stops, x1 = 0, y1 = 0, x2 = 0, y2 = 1) {
  const stopTags = stops.map(([offset, colour, opacity = 1]) => `<stop offset="${offset}" stop-color="${colour}" stop-opacity="${opacity}"/>`).join('');
  return `<linearGradient id="${id}" x1="${x1}" y1="${y1}" x2="${x2}" y2="${y2}">${stopTags}</linearGradient>`;
}

export function radialGradient(id, stops, cx = 0.5, cy = 0.5, r = 0.5) {
  const stopTags = stops.map(([offset, colour, opacity = 1]) => `<stop offset="${offset}" stop-color="${colour}" stop-opacity="${opacity}"/>`).join('');
  return `<radialGradient id="${id}" cx="${cx}" cy="${cy}" r="${r}">${stopTags}</radialGradient>`;
}

export function defs(content) {
  return `<defs>${content}</defs>`;
}

// Text is only used for digits and marks inside cells and for the logo, never for words the
// player reads: those come from the localisation table.
export function centredText(text, cx, cy, size, fill, { weight = 'bold', family = FONT_SANS, extra = '' } = {}) {
  // DejaVu digits stand about 0.73 em tall; put the baseline so they sit in the middle.
  const baseline = cy + size * 0.365;
  return `<text x="${f(cx)}" y="${f(baseline)}" font-family="${family}" font-weight="${weight}" font-size="${f(size)}" text-anchor="middle" fill="${fill}" ${extra}>${text}</text>`;
}

// A flag on a pole standing on a little mound; (cx, cy) is its centre, s its height.
export function flag(cx, cy, s, { cloth = FLAG_RED, clothDark = FLAG_RED_DARK, pole = INK, simple = false } = {}) {
  const top = cy - s * 0.5;
  const bottom = cy + s * 0.42;
  const poleX = cx - s * 0.12;
  const poleW = Math.max(1, s * 0.075);
  const clothTip = cx + s * 0.36;
  const clothBottom = top + s * 0.38;
  let out = '';
  out += path(
    `M${f(cx - s * 0.3)},${f(bottom + s * 0.06)} Q${f(cx - s * 0.12)},${f(bottom - s * 0.1)} ${f(cx + s * 0.1)},${f(bottom + s * 0.06)} Z`,
    pole,
  );
  out += rect(poleX - poleW / 2, top, poleW, bottom - top, pole);
  out += polygon(
    [
      [poleX + poleW / 2, top],
      [clothTip, top + s * 0.16],
      [poleX + poleW / 2, clothBottom],
    ],
    cloth,
    simple ? '' : `stroke="${clothDark}" stroke-width="${f(s * 0.03)}" stroke-linejoin="round"`,
  );
  if (!simple) {
    out += polygon(
      [
        [poleX + poleW / 2, top + s * 0.2],
        [clothTip - s * 0.04, top + s * 0.17],
        [poleX + poleW / 2, clothBottom],
      ],
      clothDark,
      'opacity="0.35"',
    );
  }
  out += circle(poleX, top, Math.max(1, s * 0.05), pole);
  return out;
}

// A round sea mine: body, eight spikes and a shine; (cx, cy) centre, s overall size.
export function mine(cx, cy, s, { body = MINE, shine = true } = {}) {
  let out = '';
  const spike = s * 0.47;
  const width = Math.max(1, s * 0.09);
  for (let i = 0; i < 8; i++) {
    const a = (Math.PI / 4) * i;
    const len = i % 2 === 0 ? spike : spike * 0.82;
    out += line(cx - Math.cos(a) * len, cy - Math.sin(a) * len, cx + Math.cos(a) * len, cy + Math.sin(a) * len, body, width);
  }
  out += circle(cx, cy, s * 0.3, body);
  if (shine) {
    out += circle(cx - s * 0.1, cy - s * 0.1, s * 0.085, '#ffffff', 'opacity="0.85"');
    out += circle(cx + s * 0.08, cy + s * 0.1, s * 0.05, '#ffffff', 'opacity="0.15"');
  }
  return out;
}

export function cross(cx, cy, s, colour, width, outline) {
  const d = s / 2;
  let out = '';
  if (outline) {
    out += line(cx - d, cy - d, cx + d, cy + d, outline, width * 1.6);
    out += line(cx - d, cy + d, cx + d, cy - d, outline, width * 1.6);
  }
  out += line(cx - d, cy - d, cx + d, cy + d, colour, width);
  out += line(cx - d, cy + d, cx + d, cy - d, colour, width);
  return out;
}

// A five-pointed star centred on (cx, cy) with outer radius r.
export function starPoints(cx, cy, r, inner = 0.45) {
  const points = [];
  for (let i = 0; i < 10; i++) {
    const a = -Math.PI / 2 + (Math.PI / 5) * i;
    const rr = i % 2 === 0 ? r : r * inner;
    points.push([cx + Math.cos(a) * rr, cy + Math.sin(a) * rr]);
  }
  return points;
}
