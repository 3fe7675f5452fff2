// The world map's background music: a calm 48-second loop in F major at 80 beats a minute.
// Every note and echo is written modulo the loop length, so a note ringing past the end is
// heard at the start and the loop has no seam.
import { decay, midiToHz, normalise, seededRandom, swell, bandPass } from './synth.mjs';

export const MUSIC_RATE = 22050;
export const BEATS_PER_MINUTE = 80;
export const BARS = 16;
const BEAT = 60 / BEATS_PER_MINUTE;
const BAR = 4 * BEAT;
const EIGHTH = BEAT / 2;
export const LOOP_SECONDS = BARS * BAR;

const CHORDS = {
  F: { pad: [53, 60, 65, 69], bass: 41 },
  Dm: { pad: [50, 57, 62, 65], bass: 38 },
  Bb: { pad: [46, 53, 58, 62], bass: 46 },
  C: { pad: [48, 55, 60, 64], bass: 48 },
  Am: { pad: [45, 52, 57, 60], bass: 45 },
  Gm: { pad: [43, 50, 55, 58], bass: 43 },
};

const PROGRESSION = ['F', 'Dm', 'Bb', 'C', 'F', 'Dm', 'Bb', 'C', 'Dm', 'Bb', 'F', 'C', 'Gm', 'Am', 'Bb', 'C'];

// Per bar: [eighth slot, MIDI note, length in eighths]. Mostly the F major pentatonic.
const MELODY = [
  [[0, 72, 2], [2, 69, 1], [3, 72, 1], [4, 77, 4]],
  [[0, 74, 3], [3, 72, 1], [4, 69, 2], [6, 67, 2]],
  [[0, 65, 2], [2, 67, 1], [3, 69, 1], [4, 70, 4]],
  [[0, 67, 4], [4, 72, 2], [6, 67, 2]],
  [[0, 72, 2], [2, 69, 1], [3, 72, 1], [4, 77, 2], [6, 79, 2]],
  [[0, 81, 3], [3, 79, 1], [4, 77, 2], [6, 74, 2]],
  [[0, 74, 2], [2, 72, 2], [4, 70, 2], [6, 69, 2]],
  [[0, 67, 4], [4, 64, 2], [6, 67, 2]],
  [[0, 69, 2], [2, 74, 2], [4, 77, 4]],
  [[0, 79, 2], [2, 77, 2], [4, 74, 2], [6, 70, 2]],
  [[0, 72, 3], [3, 77, 1], [4, 81, 4]],
  [[0, 79, 2], [2, 76, 2], [4, 72, 4]],
  [[0, 70, 2], [2, 74, 2], [4, 79, 4]],
  [[0, 76, 2], [2, 72, 2], [4, 69, 4]],
  [[0, 70, 2], [2, 74, 2], [4, 77, 2], [6, 74, 2]],
  [[0, 72, 4], [4, 67, 2], [6, 64, 2]],
];

function addCyclic(out, startSeconds, seconds, sample) {
  const n = out.length;
  const first = Math.round(startSeconds * MUSIC_RATE);
  const count = Math.round(seconds * MUSIC_RATE);
  for (let i = 0; i < count; i++) {
    const index = (((first + i) % n) + n) % n;
    out[index] += sample(i / MUSIC_RATE);
  }
}

// A soft music-box voice: a sine with a touch of its third partial, slightly detuned twin.
function pluck(out, start, note, seconds, gain) {
  const hz = midiToHz(note);
  const ring = Math.max(0.25, seconds * 0.6);
  addCyclic(out, start, seconds + 1.6, (t) => {
    const env = decay(t, 0.004, ring);
    const w = 2 * Math.PI * hz * t;
    return gain * env * (Math.sin(w) + 0.5 * Math.sin(w * 1.003) + 0.12 * Math.sin(3 * w) * decay(t, 0, 0.08));
  });
}

function pad(out, start, notes, gain) {
  for (const note of notes) {
    const hz = midiToHz(note);
    addCyclic(out, start, BAR + 1.4, (t) => {
      const env = swell(t, 0.9, BAR - 0.5, 1.9);
      const w = 2 * Math.PI * hz * t;
      const wobble = 0.0025 * Math.sin(2 * Math.PI * 0.3 * t);
      return gain * env * (Math.sin(w * (1 + wobble)) + 0.6 * Math.sin(w * 0.997) + 0.08 * Math.sin(2 * w));
    });
  }
}

function bass(out, start, note, seconds, gain) {
  const hz = midiToHz(note);
  addCyclic(out, start, seconds + 0.4, (t) => {
    const env = swell(t, 0.02, seconds - 0.1, 0.35) * (0.65 + 0.35 * decay(t, 0, 0.3));
    const w = 2 * Math.PI * hz * t;
    return gain * env * (Math.sin(w) + 0.35 * Math.sin(2 * w));
  });
}

function shaker(out, start, gain, random) {
  const band = bandPass(MUSIC_RATE, 6500, 1.1);
  addCyclic(out, start, 0.06, (t) => gain * decay(t, 0.004, 0.012) * band(random() * 2 - 1));
}

// Delayed copies, wrapped around the loop like everything else.
function echo(dry, taps) {
  const n = dry.length;
  const out = Float64Array.from(dry);
  for (const [seconds, gain] of taps) {
    const d = Math.round(seconds * MUSIC_RATE);
    for (let i = 0; i < n; i++) out[i] += gain * dry[(i - d + n * 4) % n];
  }
  return out;
}

// The two stems before mixing: the tune, and everything under it.
export function renderStems() {
  const samples = Math.round(LOOP_SECONDS * MUSIC_RATE);
  const melody = new Float64Array(samples);
  const backing = new Float64Array(samples);
  const random = seededRandom(97);

  PROGRESSION.forEach((chordName, bar) => {
    const chord = CHORDS[chordName];
    const barStart = bar * BAR;
    pad(backing, barStart, chord.pad, 0.032);
    bass(backing, barStart, chord.bass, 2 * BEAT, 0.09);
    bass(backing, barStart + 2 * BEAT, chord.bass, 2 * BEAT, 0.07);
    if (bar >= 4) {
      // A quiet broken chord under the second half of the loop.
      const order = [1, 2, 3, 2, 1, 2, 3, 2];
      order.forEach((k, slot) => pluck(backing, barStart + slot * EIGHTH, chord.pad[k] + 12, EIGHTH, 0.035));
    }
    if (bar >= 8) for (let slot = 1; slot < 8; slot += 2) shaker(backing, barStart + slot * EIGHTH, 0.05, random);
    for (const [slot, note, length] of MELODY[bar]) pluck(melody, barStart + slot * EIGHTH, note, length * EIGHTH, 0.13);
  });
  return { melody, backing };
}

export function renderMusic() {
  const { melody, backing } = renderStems();
  const samples = melody.length;

  const wetMelody = echo(melody, [[BEAT * 0.75, 0.3], [BEAT * 1.5, 0.14], [BEAT * 2.25, 0.06]]);
  const mix = new Float64Array(samples);
  for (let i = 0; i < samples; i++) mix[i] = wetMelody[i] + backing[i];
  // A little room: a handful of short wrapped reflections.
  const room = echo(mix, [[0.031, 0.12], [0.047, 0.1], [0.061, 0.08], [0.089, 0.06], [0.113, 0.05]]);
  normalise(room, 0.6);
  return room;
}
