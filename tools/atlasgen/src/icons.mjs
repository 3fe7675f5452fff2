// Icon glyphs, drawn in a 100 x 100 design box with `currentColor`, so the same glyph can be a
// white icon with an ink outline (the icon_* sprites) or a coloured mark baked into a button.
import { FONT_SANS } from './palette.mjs';

const C = 'currentColor';

function stroke(d, width = 10, extra = '') {
  return `<path d="${d}" fill="none" stroke="${C}" stroke-width="${width}" stroke-linecap="round" stroke-linejoin="round" ${extra}/>`;
}
function fill(d, extra = '') {
  return `<path d="${d}" fill="${C}" ${extra}/>`;
}

function gearPath() {
  const teeth = 8;
  const parts = [];
  for (let i = 0; i < teeth * 2; i++) {
    const a0 = (Math.PI * 2 * i) / (teeth * 2) - Math.PI / (teeth * 2);
    const a1 = a0 + Math.PI / teeth;
    const r = i % 2 === 0 ? 42 : 32;
    const p0 = [50 + Math.cos(a0) * r, 50 + Math.sin(a0) * r];
    const p1 = [50 + Math.cos(a1) * r, 50 + Math.sin(a1) * r];
    parts.push(`${i === 0 ? 'M' : 'L'}${p0[0].toFixed(2)},${p0[1].toFixed(2)} L${p1[0].toFixed(2)},${p1[1].toFixed(2)}`);
  }
  // The hole, drawn the other way round for the even-odd rule.
  return `${parts.join(' ')} Z M50,36 A14,14 0 1 0 50,64 A14,14 0 1 0 50,36 Z`;
}

function magnifier(mark) {
  let out = `<circle cx="42" cy="42" r="25" fill="none" stroke="${C}" stroke-width="10"/>`;
  out += stroke('M61,61 L84,84', 14);
  if (mark === '+') out += stroke('M30,42 L54,42 M42,30 L42,54', 8);
  if (mark === '-') out += stroke('M30,42 L54,42', 8);
  return out;
}

function speaker() {
  return fill('M14,38 L30,38 L50,20 L50,80 L30,62 L14,62 Z');
}

function phone() {
  return `<rect x="34" y="14" width="32" height="72" rx="7" fill="${C}"/>` +
    `<rect x="40" y="24" width="20" height="46" rx="2" fill="#000" opacity="0.25"/>`;
}

export const ICONS = {
  home: () => fill('M50,12 L90,48 L80,48 L80,86 L58,86 L58,62 L42,62 L42,86 L20,86 L20,48 L10,48 Z'),
  retry: () => stroke('M78,52 A28,28 0 1 1 64,27', 11) + fill('M56,10 L82,26 L56,42 Z'),
  share: () =>
    stroke('M30,50 L70,26 M30,50 L70,74', 8) +
    `<circle cx="28" cy="50" r="13" fill="${C}"/><circle cx="72" cy="25" r="13" fill="${C}"/><circle cx="72" cy="75" r="13" fill="${C}"/>`,
  camera: () =>
    fill('M12,34 Q12,28 18,28 L32,28 L38,18 L62,18 L68,28 L82,28 Q88,28 88,34 L88,78 Q88,84 82,84 L18,84 Q12,84 12,78 Z M50,38 A17,17 0 1 0 50,72 A17,17 0 1 0 50,38 Z', 'fill-rule="evenodd"') +
    `<circle cx="50" cy="55" r="9" fill="${C}"/>`,
  close: () => stroke('M24,24 L76,76 M76,24 L24,76', 15),
  zoom_in: () => magnifier('+'),
  zoom_out: () => magnifier('-'),
  magnifier: () => magnifier(''),
  option: () => fill(gearPath(), 'fill-rule="evenodd"'),
  level: () => `<rect x="12" y="58" width="20" height="28" rx="4" fill="${C}"/><rect x="40" y="40" width="20" height="46" rx="4" fill="${C}"/><rect x="68" y="18" width="20" height="68" rx="4" fill="${C}"/>`,
  help: () =>
    `<circle cx="50" cy="50" r="38" fill="none" stroke="${C}" stroke-width="9"/>` +
    stroke('M37,40 Q37,26 50,26 Q63,26 63,38 Q63,47 54,51 Q50,53 50,60', 9) + `<circle cx="50" cy="74" r="6" fill="${C}"/>`,
  language: () =>
    `<circle cx="50" cy="50" r="36" fill="none" stroke="${C}" stroke-width="8"/>` +
    `<ellipse cx="50" cy="50" rx="15" ry="36" fill="none" stroke="${C}" stroke-width="7"/>` +
    stroke('M16,38 L84,38 M16,62 L84,62 M50,14 L50,86', 7),
  fullscreen: () => stroke('M14,36 L14,14 L36,14 M64,14 L86,14 L86,36 M86,64 L86,86 L64,86 M36,86 L14,86 L14,64', 11),
  pause: () => `<rect x="24" y="18" width="18" height="64" rx="5" fill="${C}"/><rect x="58" y="18" width="18" height="64" rx="5" fill="${C}"/>`,
  hint: () =>
    fill('M50,10 Q76,10 78,36 Q79,50 66,62 Q62,66 62,72 L38,72 Q38,66 34,62 Q21,50 22,36 Q24,10 50,10 Z') +
    `<rect x="38" y="76" width="24" height="7" rx="3" fill="${C}"/><rect x="41" y="86" width="18" height="6" rx="3" fill="${C}"/>`,
  flag_mode: () =>
    `<rect x="26" y="12" width="9" height="72" rx="4" fill="${C}"/>` + fill('M35,14 L84,30 L35,50 Z') + fill('M12,90 Q30,74 50,90 Z'),
  replay: () => stroke('M24,56 A27,27 0 1 0 34,28', 10) + fill('M20,14 L44,22 L26,40 Z') + fill('M44,38 L68,52 L44,66 Z'),
  play: () => fill('M30,16 Q30,12 34,14 L84,46 Q88,50 84,54 L34,86 Q30,88 30,84 Z'),
  play_fast: () => fill('M12,20 L50,50 L12,80 Z M50,20 L88,50 L50,80 Z'),
  lock: () =>
    stroke('M32,46 L32,32 A18,18 0 0 1 68,32 L68,46', 10) +
    fill('M22,44 L78,44 Q84,44 84,50 L84,82 Q84,88 78,88 L22,88 Q16,88 16,82 L16,50 Q16,44 22,44 Z M50,56 A7,7 0 1 0 50.1,56 Z', 'fill-rule="evenodd"'),
  check: () => stroke('M16,52 L40,74 L84,26', 15),
  undo: () => stroke('M30,40 L66,40 A22,22 0 0 1 66,84 L40,84', 11) + fill('M12,40 L36,20 L36,60 Z'),
  clock: () => `<circle cx="50" cy="52" r="36" fill="none" stroke="${C}" stroke-width="9"/>` + stroke('M50,30 L50,52 L66,62', 8) + stroke('M40,8 L60,8', 8),
  trophy: () =>
    fill('M26,12 L74,12 L74,36 Q74,62 50,64 Q26,62 26,36 Z') +
    stroke('M26,20 L14,20 Q12,42 30,46 M74,20 L86,20 Q88,42 70,46', 6) +
    `<rect x="44" y="62" width="12" height="14" fill="${C}"/><rect x="30" y="76" width="40" height="12" rx="3" fill="${C}"/>`,
  mine: () => {
    let out = `<circle cx="50" cy="50" r="26" fill="${C}"/>`;
    for (let i = 0; i < 8; i++) {
      const a = (Math.PI / 4) * i;
      out += stroke(`M${(50 + Math.cos(a) * 20).toFixed(1)},${(50 + Math.sin(a) * 20).toFixed(1)} L${(50 + Math.cos(a) * 42).toFixed(1)},${(50 + Math.sin(a) * 42).toFixed(1)}`, 8);
    }
    return out;
  },
  star: () => fill('M50,8 L61,38 L93,38 L67,57 L77,89 L50,70 L23,89 L33,57 L7,38 L39,38 Z', 'stroke-linejoin="round"'),
  exit: () =>
    stroke('M56,18 L22,18 L22,82 L56,82', 10) + stroke('M40,50 L84,50', 10) + fill('M70,32 L90,50 L70,68 Z'),
  arrow_left: () => stroke('M62,16 L28,50 L62,84', 15),
  arrow_right: () => stroke('M38,16 L72,50 L38,84', 15),
  video: () => fill('M10,30 Q10,24 16,24 L62,24 Q68,24 68,30 L68,70 Q68,76 62,76 L16,76 Q10,76 10,70 Z') + fill('M72,44 L90,30 L90,70 L72,56 Z'),
  sound_on: () => speaker() + stroke('M62,36 Q70,50 62,64', 7) + stroke('M72,26 Q86,50 72,74', 7),
  sound_off: () => speaker() + stroke('M62,36 L84,64 M84,36 L62,64', 8),
  vibrate_on: () => phone() + stroke('M22,34 L16,42 L24,50 L16,58 L22,66', 5) + stroke('M78,34 L84,42 L76,50 L84,58 L78,66', 5),
  vibrate_off: () => phone() + stroke('M14,86 L86,14', 9),
  new_mark: () => stroke('M50,20 L50,60', 14) + `<circle cx="50" cy="80" r="8" fill="${C}"/>`,
  ok: () => stroke('M16,52 L40,74 L84,26', 15),
  mark_question: () => `<text x="50" y="84" font-family="${FONT_SANS}" font-weight="bold" font-size="86" text-anchor="middle" fill="${C}">?</text>`,
};

export const ICON_NAMES = Object.keys(ICONS);

// Wraps a glyph for a box of `size` pixels, in `colour`, inset by `pad` (fraction of the box).
export function iconGlyph(name, size, colour, pad = 0.12, offsetX = 0, offsetY = 0) {
  const scale = (size * (1 - 2 * pad)) / 100;
  const shift = size * pad;
  return `<g color="${colour}" transform="translate(${(shift + offsetX).toFixed(2)},${(shift + offsetY).toFixed(2)}) scale(${scale.toFixed(4)})">${ICONS[name]()}</g>`;
}
