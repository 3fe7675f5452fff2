// Anti-aliased polygon coverage, outlines and distance fields on plain pixel grids.
// Grid convention: cell (i, j) covers [i, i+1] x [j, j+1]; j grows downwards, so row 0 is
// the top row of the picture or of the board.

const DEFAULT_SUB_ROWS = 16;

function buildEdges(rings) {
  const edges = [];
  for (const ring of rings) {
    const n = ring.length;
    for (let k = 0; k < n; k++) {
      const [xa, ya] = ring[k];
      const [xb, yb] = ring[(k + 1) % n];
      if (ya === yb) continue;
      if (ya < yb) edges.push({ y0: ya, y1: yb, x0: xa, slope: (xb - xa) / (yb - ya) });
      else edges.push({ y0: yb, y1: ya, x0: xb, slope: (xa - xb) / (ya - yb) });
    }
  }
  edges.sort((a, b) => a.y0 - b.y0 || a.x0 - b.x0);
  return edges;
}

// Fraction of every cell covered by the rings (even-odd rule), exact across each
// sub-scanline and sampled on subRows sub-scanlines per row.
export function coverage(rings, width, height, subRows = DEFAULT_SUB_ROWS) {
  const out = new Float32Array(width * height);
  const edges = buildEdges(rings);
  const acc = new Float64Array(width + 1);
  const diff = new Float64Array(width + 1);
  const weight = 1 / subRows;
  let next = 0;
  let active = [];
  const xs = [];
  for (let j = 0; j < height; j++) {
    acc.fill(0);
    diff.fill(0);
    let touched = false;
    for (let k = 0; k < subRows; k++) {
      const y = j + (k + 0.5) / subRows;
      while (next < edges.length && edges[next].y0 <= y) active.push(edges[next++]);
      active = active.filter((e) => e.y1 > y);
      if (active.length === 0) continue;
      xs.length = 0;
      for (const e of active) if (e.y0 <= y) xs.push(e.x0 + (y - e.y0) * e.slope);
      xs.sort((a, b) => a - b);
      for (let s = 0; s + 1 < xs.length; s += 2) {
        if (addSpan(acc, diff, width, xs[s], xs[s + 1], weight)) touched = true;
      }
    }
    if (!touched) continue;
    let run = 0;
    const base = j * width;
    for (let i = 0; i < width; i++) {
      run += diff[i];
      const v = acc[i] + run;
      out[base + i] = v > 1 ? 1 : v < 1e-9 ? 0 : v;
    }
  }
  return out;
}

function addSpan(acc, diff, width, a, b, w) {
  if (a < 0) a = 0;
  if (b > width) b = width;
  if (b <= a) return false;
  const ia = Math.floor(a);
  const ib = Math.floor(b);
  if (ia === ib) {
    acc[ia] += (b - a) * w;
    return true;
  }
  acc[ia] += (ia + 1 - a) * w;
  if (ib > ia + 1) {
    diff[ia + 1] += w;
    diff[ib] -= w;
  }
  if (ib < width) acc[ib] += (b - ib) * w;
  return true;
}

// An anti-aliased line along every ring edge: 1 within halfWidth of the edge, fading to 0
// over one more pixel. Open polylines (closed = false) do not join their ends.
export function outline(rings, width, height, halfWidth, closed = true) {
  const out = new Float32Array(width * height);
  const reach = halfWidth + 1;
  for (const ring of rings) {
    const n = ring.length;
    const segments = closed ? n : n - 1;
    for (let k = 0; k < segments; k++) {
      const [xa, ya] = ring[k];
      const [xb, yb] = ring[(k + 1) % n];
      const i0 = Math.max(0, Math.floor(Math.min(xa, xb) - reach));
      const i1 = Math.min(width - 1, Math.ceil(Math.max(xa, xb) + reach));
      const j0 = Math.max(0, Math.floor(Math.min(ya, yb) - reach));
      const j1 = Math.min(height - 1, Math.ceil(Math.max(ya, yb) + reach));
      const dx = xb - xa;
      const dy = yb - ya;
      const len2 = dx * dx + dy * dy;
      for (let j = j0; j <= j1; j++) {
        const py = j + 0.5;
        for (let i = i0; i <= i1; i++) {
          const px = i + 0.5;
          let t = len2 > 0 ? ((px - xa) * dx + (py - ya) * dy) / len2 : 0;
          if (t < 0) t = 0;
          else if (t > 1) t = 1;
          const ex = xa + t * dx - px;
          const ey = ya + t * dy - py;
          const a = halfWidth + 0.5 - Math.sqrt(ex * ex + ey * ey);
          if (a <= 0) continue;
          const v = a > 1 ? 1 : a;
          const idx = j * width + i;
          if (v > out[idx]) out[idx] = v;
        }
      }
    }
  }
  return out;
}

// Exact Euclidean distance (in cells) from every cell to the nearest cell where seed is set
// (Felzenszwalb and Huttenlocher). Cells far from any seed get Infinity.
export function distanceField(seed, width, height) {
  const INF = 1e20;
  const g = new Float64Array(width * height);
  for (let i = 0; i < g.length; i++) g[i] = seed[i] ? 0 : INF;
  const n = Math.max(width, height);
  const f = new Float64Array(n);
  const d = new Float64Array(n);
  const v = new Int32Array(n);
  const z = new Float64Array(n + 1);
  const pass = (len) => {
    let k = 0;
    v[0] = 0;
    z[0] = -Infinity;
    z[1] = Infinity;
    for (let q = 1; q < len; q++) {
      let s = (f[q] + q * q - (f[v[k]] + v[k] * v[k])) / (2 * q - 2 * v[k]);
      while (s <= z[k]) {
        k--;
        s = (f[q] + q * q - (f[v[k]] + v[k] * v[k])) / (2 * q - 2 * v[k]);
      }
      k++;
      v[k] = q;
      z[k] = s;
      z[k + 1] = Infinity;
    }
    k = 0;
    for (let q = 0; q < len; q++) {
      while (z[k + 1] < q) k++;
      const dq = q - v[k];
      d[q] = dq * dq + f[v[k]];
    }
  };
  for (let i = 0; i < width; i++) {
    for (let j = 0; j < height; j++) f[j] = g[j * width + i];
    pass(height);
    for (let j = 0; j < height; j++) g[j * width + i] = d[j];
  }
  for (let j = 0; j < height; j++) {
    for (let i = 0; i < width; i++) f[i] = g[j * width + i];
    pass(width);
    for (let i = 0; i < width; i++) g[j * width + i] = d[i];
  }
  const out = new Float32Array(width * height);
  for (let i = 0; i < out.length; i++) out[i] = g[i] >= INF / 2 ? Infinity : Math.sqrt(g[i]);
  return out;
}

// Separable box blur, repeated to approach a Gaussian.
export function blur(values, width, height, radius, passes = 3) {
  let src = Float32Array.from(values);
  let dst = new Float32Array(src.length);
  const win = 2 * radius + 1;
  for (let p = 0; p < passes; p++) {
    for (let j = 0; j < height; j++) {
      const row = j * width;
      let sum = 0;
      for (let i = -radius; i <= radius; i++) sum += src[row + clamp(i, 0, width - 1)];
      for (let i = 0; i < width; i++) {
        dst[row + i] = sum / win;
        sum += src[row + clamp(i + radius + 1, 0, width - 1)] - src[row + clamp(i - radius, 0, width - 1)];
      }
    }
    [src, dst] = [dst, src];
    for (let i = 0; i < width; i++) {
      let sum = 0;
      for (let j = -radius; j <= radius; j++) sum += src[clamp(j, 0, height - 1) * width + i];
      for (let j = 0; j < height; j++) {
        dst[j * width + i] = sum / win;
        sum += src[clamp(j + radius + 1, 0, height - 1) * width + i] - src[clamp(j - radius, 0, height - 1) * width + i];
      }
    }
    [src, dst] = [dst, src];
  }
  return src;
}

function clamp(v, lo, hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

// Downsample by an integer factor, averaging each factor x factor block.
export function shrink(values, width, height, factor) {
  const w = Math.floor(width / factor);
  const h = Math.floor(height / factor);
  const out = new Float32Array(w * h);
  const norm = 1 / (factor * factor);
  for (let j = 0; j < h; j++) {
    for (let i = 0; i < w; i++) {
      let sum = 0;
      for (let b = 0; b < factor; b++) {
        const row = (j * factor + b) * width + i * factor;
        for (let a = 0; a < factor; a++) sum += values[row + a];
      }
      out[j * w + i] = sum * norm;
    }
  }
  return { values: out, width: w, height: h };
}

export function ringsArea(rings) {
  let total = 0;
  for (const ring of rings) {
    let s = 0;
    for (let k = 0, n = ring.length; k < n; k++) {
      const [xa, ya] = ring[k];
      const [xb, yb] = ring[(k + 1) % n];
      s += xa * yb - xb * ya;
    }
    total += s / 2;
  }
  return Math.abs(total);
}

export function ringsBounds(rings) {
  let x0 = Infinity, y0 = Infinity, x1 = -Infinity, y1 = -Infinity;
  for (const ring of rings) {
    for (const [x, y] of ring) {
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
  }
  return { x0, y0, x1, y1 };
}

export function translateRings(rings, dx, dy, scale = 1) {
  return rings.map((ring) => ring.map(([x, y]) => [(x + dx) * scale, (y + dy) * scale]));
}
