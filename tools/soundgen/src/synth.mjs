// A tiny deterministic synthesiser: float buffers, oscillators, envelopes, seeded noise and a
// few filters. Everything is a pure function of its arguments, so two runs write equal files.

export function buffer(seconds, sampleRate) {
  return new Float64Array(Math.round(seconds * sampleRate));
}

// mulberry32: small, fast and the same on every machine.
export function seededRandom(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

export const midiToHz = (note) => 440 * Math.pow(2, (note - 69) / 12);

// Exponential decay envelope with a short linear attack (in seconds).
export function decay(t, attack, halfLife) {
  if (t < 0) return 0;
  const rise = attack > 0 ? Math.min(1, t / attack) : 1;
  return rise * Math.pow(0.5, Math.max(0, t - attack) / halfLife);
}

// Attack, hold at 1, then a raised-cosine release: for pads and held notes.
export function swell(t, attack, length, release) {
  if (t < 0 || t > length + release) return 0;
  if (t < attack) return 0.5 - 0.5 * Math.cos((Math.PI * t) / attack);
  if (t <= length) return 1;
  return 0.5 + 0.5 * Math.cos((Math.PI * (t - length)) / release);
}

// A sine whose frequency glides exponentially from f0 to f1 over `glide` seconds.
export function addSweep(out, sampleRate, { start = 0, length, f0, f1, glide = length, gain = 1, env }) {
  let phase = 0;
  const first = Math.round(start * sampleRate);
  const count = Math.round(length * sampleRate);
  for (let i = 0; i < count && first + i < out.length; i++) {
    const t = i / sampleRate;
    const k = Math.min(1, t / glide);
    const freq = f0 * Math.pow(f1 / f0, k);
    phase += (2 * Math.PI * freq) / sampleRate;
    out[first + i] += gain * env(t) * Math.sin(phase);
  }
}

export function addNoise(out, sampleRate, { start = 0, length, gain = 1, env, random, filter }) {
  const first = Math.round(start * sampleRate);
  const count = Math.round(length * sampleRate);
  for (let i = 0; i < count && first + i < out.length; i++) {
    const t = i / sampleRate;
    let value = random() * 2 - 1;
    if (filter) value = filter(value, t);
    out[first + i] += gain * env(t) * value;
  }
}

// A biquad band-pass (constant peak gain), as a stateful per-sample function.
export function bandPass(sampleRate, centre, q) {
  const w = (2 * Math.PI * centre) / sampleRate;
  const alpha = Math.sin(w) / (2 * q);
  const a0 = 1 + alpha;
  const b0 = alpha / a0;
  const b2 = -alpha / a0;
  const a1 = (-2 * Math.cos(w)) / a0;
  const a2 = (1 - alpha) / a0;
  let x1 = 0;
  let x2 = 0;
  let y1 = 0;
  let y2 = 0;
  return (x) => {
    const y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  };
}

// One-pole low-pass whose cutoff may change per sample.
export function lowPass(sampleRate) {
  let y = 0;
  return (x, cutoff) => {
    const a = 1 - Math.exp((-2 * Math.PI * cutoff) / sampleRate);
    y += a * (x - y);
    return y;
  };
}

export function highPass(sampleRate, cutoff) {
  const low = lowPass(sampleRate);
  return (x) => x - low(x, cutoff);
}

// Gentle saturation so loud moments round off instead of clipping.
export function softClip(samples, drive = 1) {
  for (let i = 0; i < samples.length; i++) samples[i] = Math.tanh(samples[i] * drive) / Math.tanh(drive);
}

export function normalise(samples, peak) {
  let max = 0;
  for (const v of samples) max = Math.max(max, Math.abs(v));
  if (max === 0) return;
  const scale = peak / max;
  for (let i = 0; i < samples.length; i++) samples[i] *= scale;
}

// Short fades at both ends so no effect starts or stops with a click.
export function fadeEdges(samples, sampleRate, fadeIn = 0.002, fadeOut = 0.01) {
  const inCount = Math.min(samples.length, Math.round(fadeIn * sampleRate));
  const outCount = Math.min(samples.length, Math.round(fadeOut * sampleRate));
  for (let i = 0; i < inCount; i++) samples[i] *= i / inCount;
  for (let i = 0; i < outCount; i++) samples[samples.length - 1 - i] *= i / outCount;
}
