// The story pictures: the ten frames of the intro letter folding into its envelope, the
// newspaper front pages and the three ending scenes. No words are drawn: the texts are laid
// over them from the localisation table, and where writing must show it is a wavy scribble.
import { BOOM_RED, GOLD, GOLD_DARK, INK, INK_SOFT, LEAF, LEAF_DARK, PAPER_DARK, PAPER_EDGE, PAPER_LIGHT, SEA, SEA_DARK } from './palette.mjs';
import { circle, defs, f, flag, line, linearGradient, path, polygon, radialGradient, rect, roundRect, starPoints } from './shapes.mjs';

const SHADOW =
  '<filter id="shadow" x="-10%" y="-10%" width="120%" height="130%">' +
  '<feGaussianBlur in="SourceAlpha" stdDeviation="6"/><feOffset dx="0" dy="6" result="b"/>' +
  `<feFlood flood-color="${INK}" flood-opacity="0.35"/><feComposite in2="b" operator="in" result="s"/>` +
  '<feMerge><feMergeNode in="s"/><feMergeNode in="SourceGraphic"/></feMerge></filter>';

// A line of handwriting that nobody can read: a wavy stroke of varying height.
function scribble(x, y, width, seed, { height = 6, colour = INK_SOFT, weight = 2.4, opacity = 0.75 } = {}) {
  let d = `M${f(x)},${f(y)}`;
  let cx = x;
  let k = seed * 7 + 3;
  while (cx < x + width) {
    k = (k * 37 + 11) % 101;
    const step = 7 + (k % 6);
    const up = height * (0.5 + (k % 5) / 6);
    d += ` q${f(step / 2)},${f(-up)} ${f(step)},0`;
    cx += step;
    if (k % 9 === 0) {
      d += ` m6,0`;
      cx += 6;
    }
  }
  return `<path d="${d}" fill="none" stroke="${colour}" stroke-width="${weight}" stroke-linecap="round" stroke-opacity="${opacity}"/>`;
}

function scribbleBlock(x, y, width, lines, gap, seed, options) {
  let out = '';
  for (let i = 0; i < lines; i++) {
    const w = i === lines - 1 ? width * 0.6 : width * (0.88 + ((seed + i) % 3) * 0.05);
    out += scribble(x, y + i * gap, Math.min(width, w), seed + i, options);
  }
  return out;
}

function quill(x, y, length, angle, { vane = PAPER_LIGHT, edge = INK } = {}) {
  // Drawn pointing up; rotated into place.
  const l = length;
  const body = `M0,0 Q${f(l * 0.2)},${f(-l * 0.45)} ${f(l * 0.04)},${f(-l)} Q${f(-l * 0.16)},${f(-l * 0.55)} 0,0 Z`;
  let out = path(body, vane, `stroke="${edge}" stroke-width="2.5" stroke-linejoin="round"`);
  out += path(`M0,${f(l * 0.08)} Q${f(l * 0.03)},${f(-l * 0.5)} ${f(l * 0.04)},${f(-l * 0.98)}`, 'none', `stroke="${edge}" stroke-width="2"`);
  for (let i = 1; i < 6; i++) out += line(l * 0.02 * i / 3, -l * (0.18 + i * 0.12), l * (0.1 + i * 0.006), -l * (0.24 + i * 0.12), edge, 1.2, 'opacity="0.5"');
  out += polygon([[-3, 0], [3, 0], [0, l * 0.12]], INK);
  return `<g transform="translate(${f(x)},${f(y)}) rotate(${angle})">${out}</g>`;
}

function compassRose(cx, cy, r, colour = INK_SOFT) {
  let out = `<circle cx="${f(cx)}" cy="${f(cy)}" r="${f(r * 0.72)}" fill="none" stroke="${colour}" stroke-width="2" opacity="0.7"/>`;
  out += polygon([[cx, cy - r], [cx + r * 0.16, cy], [cx, cy + r], [cx - r * 0.16, cy]], colour);
  out += polygon([[cx - r, cy], [cx, cy - r * 0.16], [cx + r, cy], [cx, cy + r * 0.16]], colour, 'opacity="0.6"');
  out += polygon([[cx, cy - r], [cx + r * 0.16, cy], [cx - r * 0.16, cy]], BOOM_RED);
  return out;
}

// ---- the intro letter ----------------------------------------------------------------------------

const LW = 480;
const LH = 600;
const PAPER_X = 50;
const PAPER_Y = 24;
const PAPER_W = 380;
const PAPER_H = 540;
const THIRD = PAPER_H / 3;
const BACK = '#e6d5ae';

function letterFront(x, y, w, h, withText, clipTop = 0, clipBottom = h) {
  // The front of the sheet; only rows between clipTop and clipBottom are drawn.
  const id = `front${Math.round(y)}_${Math.round(clipTop)}_${Math.round(clipBottom)}`;
  let out = defs(`<clipPath id="${id}"><rect x="${x - 2}" y="${y + clipTop}" width="${w + 4}" height="${clipBottom - clipTop}"/></clipPath>`);
  let body = rect(x, y, w, h, PAPER_LIGHT);
  body += `<rect x="${x + 14}" y="${y + 14}" width="${w - 28}" height="${h - 28}" fill="none" stroke="${PAPER_EDGE}" stroke-width="2"/>`;
  body += `<rect x="${x + 20}" y="${y + 20}" width="${w - 40}" height="${h - 40}" fill="none" stroke="${PAPER_EDGE}" stroke-width="1" stroke-dasharray="6 4"/>`;
  body += compassRose(x + w - 52, y + 56, 26);
  // Faint ruling for the typed lines.
  for (let i = 0; i < 12; i++) body += line(x + 36, y + 112 + i * 34, x + w - 36, y + 112 + i * 34, PAPER_EDGE, 1, 'opacity="0.5"');
  if (withText) {
    body += scribble(x + 40, y + 74, 140, 1, { height: 8, weight: 3 });
    body += scribbleBlock(x + 40, y + 140, w - 80, 4, 34, 3);
    body += scribbleBlock(x + 40, y + 300, w - 80, 3, 34, 9);
    body += scribble(x + w - 170, y + h - 70, 120, 5, { height: 9, weight: 3 });
  }
  body += quill(x + w - 40, y + h - 24, 120, 28);
  out += `<g clip-path="url(#${id})">${body}</g>`;
  return out;
}

function paperBack(x, y, w, h, shade = BACK) {
  return rect(x, y, w, h, shade) + line(x, y, x + w, y, PAPER_EDGE, 2) + line(x, y + h, x + w, y + h, PAPER_EDGE, 2);
}

// A flap seen edge-on in perspective: a trapezoid between two horizontal lines.
function flapTrapezoid(x, yFold, w, height, inset, colour, towardsTop) {
  const yEdge = towardsTop ? yFold - height : yFold + height;
  return polygon([[x, yFold], [x + w, yFold], [x + w - inset, yEdge], [x + inset, yEdge]], colour, `stroke="${PAPER_EDGE}" stroke-width="2" stroke-linejoin="round"`);
}

function envelope(cx, cy, w, h, flapOpen, sealed, letterDepth) {
  const x = cx - w / 2;
  const y = cy - h / 2;
  let out = '';
  // The back of the envelope and its open flap behind the letter.
  out += rect(x, y, w, h, '#d9b98a', `stroke="${INK_SOFT}" stroke-width="2"`);
  if (flapOpen) out += polygon([[x, y], [x + w, y], [cx, y - h * 0.6]], '#caa673', `stroke="${INK_SOFT}" stroke-width="2" stroke-linejoin="round"`);
  if (letterDepth !== null) {
    // The folded letter, pushed in by `letterDepth` (0 = resting above, 1 = all the way in).
    const lw = w * 0.84;
    const lh = h * 0.82;
    const ly = y - lh * 0.9 * (1 - letterDepth) + h * 0.08;
    out += paperBack(cx - lw / 2, ly, lw, lh, PAPER_LIGHT);
    out += scribbleBlock(cx - lw / 2 + 24, ly + 30, lw - 48, 3, 26, 4, { opacity: 0.45 });
  }
  // The pocket in front.
  out += polygon([[x, y], [cx, y + h * 0.55], [x + w, y], [x + w, y + h], [x, y + h]], '#e8caa0', `stroke="${INK_SOFT}" stroke-width="2" stroke-linejoin="round"`);
  out += line(x, y + h, cx, y + h * 0.52, INK_SOFT, 1.5, 'opacity="0.5"');
  out += line(x + w, y + h, cx, y + h * 0.52, INK_SOFT, 1.5, 'opacity="0.5"');
  if (!flapOpen) out += polygon([[x, y], [x + w, y], [cx, y + h * 0.58]], '#dcbb8c', `stroke="${INK_SOFT}" stroke-width="2" stroke-linejoin="round"`);
  if (sealed) {
    out += circle(cx, y + h * 0.56, 26, '#a8281d');
    out += circle(cx, y + h * 0.56, 20, BOOM_RED, 'stroke="#7e1c14" stroke-width="2"');
    out += quill(cx - 3, y + h * 0.56 + 13, 28, 20, { vane: '#f5a493', edge: '#7e1c14' });
  }
  return out;
}

function letterFrame(k) {
  const x = PAPER_X;
  const y = PAPER_Y;
  const w = PAPER_W;
  const h = PAPER_H;
  const fold1 = y + 2 * THIRD;
  const fold2 = y + THIRD;
  let body = '';
  switch (k) {
    case 1:
      body = letterFront(x, y, w, h, false);
      break;
    case 2:
      // The bottom third starts to lift towards the reader: its front shows foreshortened.
      // Labels 0 to 2 still lie over the flat part, so only the moving flap shows writing.
      body = letterFront(x, y, w, h, false, 0, 2 * THIRD);
      body += `<g transform="translate(0,${f(fold1)}) scale(1,0.55) translate(0,${f(-fold1)})">${letterFront(x, y, w, h, true, 2 * THIRD, h)}</g>`;
      break;
    case 3:
      // Past upright: now its back shows, lying over the middle.
      body = letterFront(x, y, w, h, false, 0, 2 * THIRD);
      body += flapTrapezoid(x, fold1, w, THIRD * 0.55, -10, BACK, true);
      break;
    case 4:
      // Bottom third folded flat; the top third begins to come down.
      body = `<g transform="translate(0,${f(fold2)}) scale(1,0.5) translate(0,${f(-fold2)})">${letterFront(x, y, w, h, false, 0, THIRD)}</g>`;
      body += paperBack(x, fold2, w, THIRD);
      break;
    case 5:
      body = paperBack(x, fold2, w, THIRD);
      body += flapTrapezoid(x, fold2, w, THIRD * 0.96, 0, '#efe1c0', false);
      body += scribbleBlock(x + 40, fold2 + 30, w - 80, 3, 28, 12, { opacity: 0.3 });
      break;
    case 6:
      body = envelope(LW / 2, 400, 400, 250, true, false, 0);
      break;
    case 7:
      body = envelope(LW / 2, 400, 400, 250, true, false, 0.55);
      break;
    case 8:
      body = envelope(LW / 2, 400, 400, 250, true, false, 1);
      break;
    case 9:
      body = envelope(LW / 2, 360, 400, 250, false, true, null);
      break;
    case 10: {
      body = `<g transform="translate(${LW / 2 + 40},250) rotate(-12) scale(0.72)">${envelope(0, 0, 400, 250, false, true, null)}</g>`;
      for (let i = 0; i < 3; i++) body += line(60 + i * 16, 360 + i * 34, 170 + i * 16, 320 + i * 34, INK_SOFT, 4, 'opacity="0.45"');
      body += polygon(starPoints(390, 120, 16), GOLD, `stroke="${GOLD_DARK}" stroke-width="2"`);
      body += polygon(starPoints(110, 200, 10), GOLD, `stroke="${GOLD_DARK}" stroke-width="2"`);
      break;
    }
    default:
      throw new Error(`no letter frame ${k}`);
  }
  return defs(SHADOW) + `<g filter="url(#shadow)">${body}</g>`;
}

// "intro_letter0{0}" with 1..10: intro_letter01 ... intro_letter09, then intro_letter010.
export const LETTER_FRAME_NAMES = Array.from({ length: 10 }, (_, i) => `intro_letter0${i + 1}`);

// ---- the newspaper -------------------------------------------------------------------------------

const NW = 560;
const NH = 400;

function islandPath(cx, cy, r, seed) {
  let d = '';
  const n = 14;
  for (let i = 0; i < n; i++) {
    const a = (Math.PI * 2 * i) / n;
    const wobble = 0.72 + (((seed * 31 + i * 17) % 23) / 23) * 0.4;
    const px = cx + Math.cos(a) * r * wobble * 1.25;
    const py = cy + Math.sin(a) * r * wobble;
    d += `${i === 0 ? 'M' : 'L'}${f(px)},${f(py)} `;
  }
  return `${d}Z`;
}

function vignette(level, x, y, w, h) {
  const id = `vig${level}`;
  let art = rect(x, y, w, h, '#cfe4ea');
  for (let i = 0; i < 5; i++) art += scribble(x + 10, y + 18 + i * 26, w - 20, 20 + i, { colour: SEA, height: 3, weight: 1.5, opacity: 0.4 });
  const colours = ['#9cc47e', '#e9c88a', '#c6a3c8', '#f2a488', '#8fc4d8'];
  if (level === 0) {
    art += path(islandPath(x + w * 0.5, y + h * 0.55, h * 0.28, 3), '#9cc47e', `stroke="${LEAF_DARK}" stroke-width="3"`);
    art += flag(x + w * 0.52, y + h * 0.42, h * 0.38);
  } else if (level === 1) {
    for (let i = 0; i < 5; i++) {
      art += path(islandPath(x + w * (0.2 + (i % 3) * 0.3), y + h * (0.35 + Math.floor(i / 3) * 0.35), h * 0.2, i + 5), colours[i], `stroke="${INK_SOFT}" stroke-width="2.5"`);
    }
    art += flag(x + w * 0.52, y + h * 0.3, h * 0.3);
  } else if (level === 2) {
    art += circle(x + w / 2, y + h / 2, h * 0.42, SEA, `stroke="${SEA_DARK}" stroke-width="3"`);
    for (let i = 0; i < 4; i++) art += path(islandPath(x + w / 2 + (i - 1.5) * h * 0.18, y + h / 2 + ((i % 2) - 0.5) * h * 0.3, h * 0.1, i + 9), colours[i], `stroke="${INK_SOFT}" stroke-width="2"`);
    art += `<ellipse cx="${x + w / 2}" cy="${y + h / 2}" rx="${h * 0.2}" ry="${h * 0.42}" fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="2"/>`;
    for (let i = 0; i < 4; i++) art += polygon(starPoints(x + 22 + i * (w - 44) / 3, y + 20 + (i % 2) * (h - 40), 9), GOLD, `stroke="${GOLD_DARK}" stroke-width="1.5"`);
  } else {
    // The blank front page before the news: a hatched photo box.
    art = rect(x, y, w, h, PAPER_DARK);
    for (let i = -h; i < w; i += 18) art += line(x + i, y + h, x + i + h, y, PAPER_EDGE, 2, 'opacity="0.7"');
    art += compassRose(x + w / 2, y + h / 2, h * 0.3);
  }
  return defs(`<clipPath id="${id}"><rect x="${x}" y="${y}" width="${w}" height="${h}"/></clipPath>`) +
    `<g clip-path="url(#${id})">${art}</g><rect x="${x}" y="${y}" width="${w}" height="${h}" fill="none" stroke="${INK}" stroke-width="2.5"/>`;
}

function newspaperArt(level) {
  let out = defs(SHADOW + linearGradient('newsprint', [[0, '#f7f1e2'], [1, '#ebe1c9']]));
  let body = `<g transform="rotate(-2 ${NW / 2} ${NH / 2})">`;
  body += rect(24, 20, NW - 48, NH - 44, 'url(#newsprint)', `stroke="${PAPER_EDGE}" stroke-width="2"`);
  // Masthead: a heavy title scribble between double rules.
  body += line(44, 44, NW - 44, 44, INK, 3);
  body += scribble(NW / 2 - 130, 76, 260, 2 + level, { height: 14, weight: 7, colour: INK, opacity: 0.9 });
  body += line(44, 96, NW - 44, 96, INK, 3);
  body += line(44, 101, NW - 44, 101, INK, 1);
  // Headline and columns.
  body += scribble(44, 128, NW - 88, 7 + level, { height: 10, weight: 5, colour: INK, opacity: 0.85 });
  body += vignette(level, 44, 148, 250, 190);
  body += scribbleBlock(310, 160, 206, 8, 22, 30 + level, { height: 5, weight: 2 });
  body += scribbleBlock(44, 354, 472, 1, 22, 50 + level, { height: 4, weight: 2 });
  body += '</g>';
  out += `<g filter="url(#shadow)">${body}</g>`;
  return out;
}

// ---- the ending scenes ---------------------------------------------------------------------------

const EW = 640;
const EH = 400;

// The map-keeper owl: the little story's boss, who sends the letter and reads the news.
function owl(cx, cy, s, { wingUp = false, quillInHand = true } = {}) {
  let out = '';
  out += `<ellipse cx="${f(cx)}" cy="${f(cy + s * 0.95)}" rx="${f(s * 0.62)}" ry="${f(s * 0.12)}" fill="${INK}" opacity="0.18"/>`;
  out += `<ellipse cx="${f(cx)}" cy="${f(cy + s * 0.28)}" rx="${f(s * 0.56)}" ry="${f(s * 0.66)}" fill="#8a6240" stroke="${INK}" stroke-width="3"/>`;
  out += `<ellipse cx="${f(cx)}" cy="${f(cy + s * 0.42)}" rx="${f(s * 0.36)}" ry="${f(s * 0.46)}" fill="#e8cfa2"/>`;
  for (let i = 0; i < 3; i++) out += path(`M${f(cx - s * 0.18)},${f(cy + s * (0.3 + i * 0.16))} q${f(s * 0.09)},${f(s * 0.07)} ${f(s * 0.18)},0 q${f(s * 0.09)},${f(s * 0.07)} ${f(s * 0.18)},0`, 'none', `stroke="#b58d5c" stroke-width="2.5"`);
  // Head with ear tufts.
  out += polygon([[cx - s * 0.5, cy - s * 0.62], [cx - s * 0.3, cy - s * 0.34], [cx - s * 0.52, cy - s * 0.28]], '#6e4b2e', `stroke="${INK}" stroke-width="3" stroke-linejoin="round"`);
  out += polygon([[cx + s * 0.5, cy - s * 0.62], [cx + s * 0.3, cy - s * 0.34], [cx + s * 0.52, cy - s * 0.28]], '#6e4b2e', `stroke="${INK}" stroke-width="3" stroke-linejoin="round"`);
  out += `<ellipse cx="${f(cx)}" cy="${f(cy - s * 0.22)}" rx="${f(s * 0.52)}" ry="${f(s * 0.42)}" fill="#9a7048" stroke="${INK}" stroke-width="3"/>`;
  for (const side of [-1, 1]) {
    const ex = cx + side * s * 0.22;
    out += circle(ex, cy - s * 0.24, s * 0.19, '#ffffff', `stroke="${INK}" stroke-width="3"`);
    out += circle(ex + side * s * 0.02, cy - s * 0.22, s * 0.09, INK);
    out += circle(ex + side * s * 0.02 - s * 0.03, cy - s * 0.26, s * 0.03, '#ffffff');
    // Round spectacles: a cartographer reads small print.
    out += circle(ex, cy - s * 0.24, s * 0.22, 'none', `stroke="${GOLD_DARK}" stroke-width="3"`);
  }
  out += line(cx - s * 0.02, cy - s * 0.26, cx + s * 0.02, cy - s * 0.26, GOLD_DARK, 3);
  out += polygon([[cx - s * 0.07, cy - s * 0.08], [cx + s * 0.07, cy - s * 0.08], [cx, cy + s * 0.06]], '#f0a23a', `stroke="${INK}" stroke-width="2" stroke-linejoin="round"`);
  // Wings.
  out += path(`M${f(cx - s * 0.5)},${f(cy + s * 0.05)} Q${f(cx - s * 0.78)},${f(cy + s * 0.45)} ${f(cx - s * 0.44)},${f(cy + s * 0.72)} Q${f(cx - s * 0.4)},${f(cy + s * 0.35)} ${f(cx - s * 0.5)},${f(cy + s * 0.05)} Z`, '#6e4b2e', `stroke="${INK}" stroke-width="3"`);
  if (wingUp) {
    out += path(`M${f(cx + s * 0.48)},${f(cy + s * 0.05)} Q${f(cx + s * 0.95)},${f(cy - s * 0.2)} ${f(cx + s * 0.9)},${f(cy - s * 0.55)} Q${f(cx + s * 0.7)},${f(cy - s * 0.1)} ${f(cx + s * 0.48)},${f(cy + s * 0.05)} Z`, '#6e4b2e', `stroke="${INK}" stroke-width="3"`);
  } else {
    out += path(`M${f(cx + s * 0.5)},${f(cy + s * 0.05)} Q${f(cx + s * 0.78)},${f(cy + s * 0.45)} ${f(cx + s * 0.44)},${f(cy + s * 0.72)} Q${f(cx + s * 0.4)},${f(cy + s * 0.35)} ${f(cx + s * 0.5)},${f(cy + s * 0.05)} Z`, '#6e4b2e', `stroke="${INK}" stroke-width="3"`);
  }
  if (quillInHand) out += quill(cx + s * 0.52, cy + s * 0.62, s * 0.9, 20);
  // Feet.
  for (const side of [-1, 1]) out += path(`M${f(cx + side * s * 0.2 - s * 0.1)},${f(cy + s * 0.92)} l${f(s * 0.06)},${f(-s * 0.06)} l${f(s * 0.06)},${f(s * 0.06)} l${f(s * 0.06)},${f(-s * 0.06)} l${f(s * 0.06)},${f(s * 0.06)}`, 'none', `stroke="#f0a23a" stroke-width="4" stroke-linecap="round"`);
  return out;
}

function frameBox(content, bg) {
  const id = 'scene';
  return defs(SHADOW + bg.defs + `<clipPath id="${id}"><rect x="16" y="14" width="${EW - 32}" height="${EH - 36}" rx="24"/></clipPath>`) +
    `<g filter="url(#shadow)"><rect x="10" y="8" width="${EW - 20}" height="${EH - 24}" rx="28" fill="${PAPER_LIGHT}" stroke="${PAPER_EDGE}" stroke-width="3"/></g>` +
    `<g clip-path="url(#${id})">${bg.art}${content}</g>` +
    `<rect x="16" y="14" width="${EW - 32}" height="${EH - 36}" rx="24" fill="none" stroke="${INK_SOFT}" stroke-width="3"/>`;
}

function endingArt(n) {
  if (n === 1) {
    // Night study: the owl at its desk by lamplight, a map spread out.
    const bg = {
      defs: linearGradient('wall', [[0, '#3e4a6b'], [1, '#5b5f7d']]) + radialGradient('lamp', [[0, '#ffe9a8', 0.9], [1, '#ffe9a8', 0]]),
      art: rect(0, 0, EW, EH, 'url(#wall)') + rect(0, 290, EW, 110, '#6b4a2f'),
    };
    let c = '';
    c += `<rect x="400" y="50" width="160" height="130" rx="8" fill="#26304c" stroke="${PAPER_EDGE}" stroke-width="6"/>`;
    c += circle(470, 100, 22, '#f6efcf');
    c += circle(480, 94, 20, '#26304c');
    for (let i = 0; i < 6; i++) c += circle(420 + ((i * 37) % 130), 70 + ((i * 53) % 90), 2.5, '#fff6d6');
    c += circle(130, 150, 150, 'url(#lamp)');
    c += owl(250, 170, 110);
    c += rect(40, 270, 560, 26, '#8a5d38', `stroke="${INK}" stroke-width="3"`);
    c += polygon([[150, 262], [470, 262], [500, 282], [120, 282]], '#f3e3bf', `stroke="${INK_SOFT}" stroke-width="2"`);
    c += path(islandPath(300, 272, 22, 4), LEAF, 'opacity="0.8"');
    c += path(islandPath(390, 272, 14, 8), '#e9c88a', 'opacity="0.8"');
    c += `<rect x="110" y="200" width="14" height="64" fill="${INK}"/><path d="M86,200 L148,200 L130,160 L104,160 Z" fill="${GOLD}" stroke="${INK}" stroke-width="3"/>`;
    return frameBox(c, bg);
  }
  if (n === 2) {
    // Dawn on a summit: the owl plants a flag over the cleared lands.
    const bg = {
      defs: linearGradient('dawn', [[0, '#f6c58a'], [0.6, '#fbe3bb'], [1, '#fdf1d8']]),
      art: rect(0, 0, EW, EH, 'url(#dawn)') + circle(470, 210, 70, '#fbd779', 'opacity="0.9"'),
    };
    let c = '';
    c += path('M0,300 L120,200 L210,260 L330,150 L450,250 L540,190 L640,260 L640,400 L0,400 Z', '#c9a36a');
    c += path('M0,340 Q160,280 320,330 T640,320 L640,400 L0,400 Z', '#9cc47e');
    c += path('M200,400 L320,170 L450,400 Z', '#8a7a66', `stroke="${INK}" stroke-width="3"`);
    c += path('M290,228 L320,170 L352,230 L335,222 L320,236 L305,222 Z', '#f7f3ea');
    c += flag(352, 110, 110);
    c += owl(260, 235, 62, { wingUp: true, quillInHand: false });
    for (let i = 0; i < 3; i++) c += path(`M${80 + i * 70},${80 + i * 14} q10,-8 20,0 q10,-8 20,0`, 'none', `stroke="${INK_SOFT}" stroke-width="3" stroke-linecap="round"`);
    return frameBox(c, bg);
  }
  // n === 3: the whole world mapped: the owl holds up a coloured globe under fireworks.
  const bg = {
    defs: linearGradient('night', [[0, '#1f2a4a'], [1, '#3b3f6b']]),
    art: rect(0, 0, EW, EH, 'url(#night)'),
  };
  let c = '';
  const bursts = [[130, 90, '#f2c14e'], [520, 80, '#ef5b7b'], [420, 150, '#6bc5e8'], [230, 60, '#9ad16b']];
  for (const [bx, by, colour] of bursts) {
    for (let i = 0; i < 12; i++) {
      const a = (Math.PI * 2 * i) / 12;
      c += line(bx + Math.cos(a) * 12, by + Math.sin(a) * 12, bx + Math.cos(a) * 44, by + Math.sin(a) * 44, colour, 4);
      c += circle(bx + Math.cos(a) * 52, by + Math.sin(a) * 52, 3.5, colour);
    }
  }
  c += path('M0,330 Q320,290 640,330 L640,400 L0,400 Z', '#2e5a4a');
  c += owl(240, 220, 90, { wingUp: true, quillInHand: false });
  c += circle(420, 205, 70, SEA, `stroke="${INK}" stroke-width="4"`);
  const lands = ['#9cc47e', '#e9c88a', '#c6a3c8', '#f2a488', '#8fc4d8'];
  for (let i = 0; i < 5; i++) c += path(islandPath(390 + (i % 3) * 30, 175 + Math.floor(i / 3) * 55, 16, i + 2), lands[i], `stroke="${INK_SOFT}" stroke-width="2"`);
  c += `<ellipse cx="420" cy="205" rx="32" ry="70" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="2"/>`;
  c += `<rect x="405" y="275" width="30" height="14" fill="${GOLD_DARK}" stroke="${INK}" stroke-width="3"/>`;
  for (let i = 0; i < 5; i++) c += polygon(starPoints(60 + i * 130, 360 - (i % 2) * 20, 10), GOLD, `stroke="${GOLD_DARK}" stroke-width="2"`);
  return frameBox(c, bg);
}

function textBackArt(s) {
  return roundRect(2, 2, s - 4, s - 4, 22, '#fffaf0', `stroke="${INK_SOFT}" stroke-width="3" opacity="0.96"`) +
    `<rect x="10" y="10" width="${s - 20}" height="${s - 20}" rx="16" fill="none" stroke="${PAPER_EDGE}" stroke-width="2"/>`;
}

export function storyDrawings() {
  return LETTER_FRAME_NAMES.map((name, i) => ({ name, w: LW, h: LH, svg: letterFrame(i + 1) }));
}

export function endingDrawings() {
  const drawings = [{ name: 'ending_news', w: NW, h: NH, svg: newspaperArt(-1) }];
  for (let n = 1; n <= 3; n++) drawings.push({ name: `ending_news${n}`, w: NW, h: NH, svg: newspaperArt(n - 1) });
  for (let n = 1; n <= 3; n++) drawings.push({ name: `ending_${n}`, w: EW, h: EH, svg: endingArt(n) });
  drawings.push({ name: 'ending_text_back', w: 96, h: 96, border: [36, 36, 36, 36], svg: textBackArt(96) });
  return drawings;
}


