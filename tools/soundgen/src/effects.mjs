// The game's sound effects, one per member of EGameSceneSound, in that order.
import {
  addNoise, addSweep, bandPass, buffer, decay, fadeEdges, highPass, lowPass, midiToHz, normalise, seededRandom, softClip,
} from './synth.mjs';

export const EFFECT_RATE = 44100;

// A soft wooden tock for the menus.
function buttonClick(rate) {
  const out = buffer(0.09, rate);
  const random = seededRandom(11);
  addSweep(out, rate, { length: 0.08, f0: 1650, f1: 1250, glide: 0.03, gain: 0.55, env: (t) => decay(t, 0.0008, 0.012) });
  addSweep(out, rate, { length: 0.08, f0: 820, f1: 700, gain: 0.5, env: (t) => decay(t, 0.001, 0.018) });
  const band = bandPass(rate, 3200, 1.2);
  addNoise(out, rate, { length: 0.012, gain: 0.5, random, filter: band, env: (t) => decay(t, 0.0003, 0.002) });
  normalise(out, 0.7);
  fadeEdges(out, rate, 0.0005, 0.01);
  return out;
}

// A light paper pop for a cell: played for every click and flag, so it stays short and soft.
function blockClick(rate) {
  const out = buffer(0.11, rate);
  const random = seededRandom(23);
  addSweep(out, rate, { length: 0.1, f0: 760, f1: 330, glide: 0.05, gain: 0.8, env: (t) => decay(t, 0.001, 0.02) });
  addSweep(out, rate, { length: 0.1, f0: 1520, f1: 660, glide: 0.05, gain: 0.18, env: (t) => decay(t, 0.001, 0.012) });
  const band = bandPass(rate, 2400, 0.9);
  addNoise(out, rate, { length: 0.02, gain: 0.35, random, filter: band, env: (t) => decay(t, 0.0005, 0.004) });
  normalise(out, 0.6);
  fadeEdges(out, rate, 0.0005, 0.015);
  return out;
}

// A flag planted: a low thud and a flick of cloth.
function flag(rate) {
  const out = buffer(0.3, rate);
  const random = seededRandom(37);
  addSweep(out, rate, { length: 0.25, f0: 190, f1: 85, glide: 0.08, gain: 0.9, env: (t) => decay(t, 0.002, 0.035) });
  const low = lowPass(rate);
  addNoise(out, rate, { length: 0.05, gain: 0.5, random, filter: (v) => low(v, 900), env: (t) => decay(t, 0.001, 0.01) });
  const flap = bandPass(rate, 1800, 1.5);
  addNoise(out, rate, { start: 0.03, length: 0.12, gain: 0.35, random, filter: flap, env: (t) => Math.sin(Math.PI * Math.min(1, t / 0.12)) * decay(t, 0, 0.04) });
  addSweep(out, rate, { start: 0.004, length: 0.05, f0: 2600, f1: 2200, gain: 0.12, env: (t) => decay(t, 0.0005, 0.008) });
  normalise(out, 0.8);
  fadeEdges(out, rate, 0.0005, 0.03);
  return out;
}

// The mine: a deep boom that rolls off into rumble and a few crackles.
function explosion(rate) {
  const length = 1.7;
  const out = buffer(length, rate);
  const random = seededRandom(41);
  const low = lowPass(rate);
  const low2 = lowPass(rate);
  addNoise(out, rate, {
    length,
    gain: 1.2,
    random,
    filter: (v, t) => low2(low(v, 200 + 4200 * Math.pow(0.5, t / 0.08)), 300 + 3000 * Math.pow(0.5, t / 0.12)),
    env: (t) => decay(t, 0.004, 0.22),
  });
  addSweep(out, rate, { length: 1.2, f0: 95, f1: 32, glide: 0.6, gain: 0.9, env: (t) => decay(t, 0.003, 0.18) });
  const crackle = highPass(rate, 1500);
  for (let i = 0; i < 14; i++) {
    const start = 0.05 + random() * 0.7;
    addNoise(out, rate, { start, length: 0.01, gain: 0.25 * (1 - start), random, filter: crackle, env: (t) => decay(t, 0.0002, 0.002) });
  }
  softClip(out, 1.6);
  normalise(out, 0.89);
  fadeEdges(out, rate, 0.0005, 0.2);
  return out;
}

// A bright two-note bling, as when a mine is collected.
function collectMine(rate) {
  const out = buffer(0.5, rate);
  const notes = [[0, 88], [0.07, 95]];
  for (const [start, note] of notes) {
    const hz = midiToHz(note);
    addSweep(out, rate, { start, length: 0.42, f0: hz, f1: hz, gain: 0.6, env: (t) => decay(t, 0.002, 0.08) });
    addSweep(out, rate, { start, length: 0.3, f0: hz * 2.01, f1: hz * 2.01, gain: 0.18, env: (t) => decay(t, 0.002, 0.04) });
  }
  normalise(out, 0.6);
  fadeEdges(out, rate, 0.001, 0.05);
  return out;
}

// A camera shutter: press click, a short whirr, release clack.
function cameraShutter(rate) {
  const out = buffer(0.32, rate);
  const random = seededRandom(53);
  const click = (start, centre, gain) => {
    const band = bandPass(rate, centre, 2.5);
    addNoise(out, rate, { start, length: 0.03, gain, random, filter: band, env: (t) => decay(t, 0.0003, 0.005) });
    addSweep(out, rate, { start, length: 0.03, f0: centre / 3, f1: centre / 4, gain: gain * 0.3, env: (t) => decay(t, 0.0005, 0.006) });
  };
  click(0, 4200, 1);
  const whirr = bandPass(rate, 2600, 4);
  addNoise(out, rate, { start: 0.02, length: 0.09, gain: 0.25, random, filter: whirr, env: (t) => Math.sin(Math.PI * Math.min(1, t / 0.09)) });
  click(0.11, 3000, 0.9);
  normalise(out, 0.7);
  fadeEdges(out, rate, 0.0005, 0.05);
  return out;
}

// Two friendly barks from a small dog: a voiced, falling tone through two formants.
function dogBark(rate) {
  const out = buffer(0.62, rate);
  const random = seededRandom(67);
  const bark = (start, pitch, gain) => {
    const length = 0.16;
    // Room after the voice for the formant filters to ring out.
    const voice = new Float64Array(Math.round((length + 0.08) * rate));
    let phase = 0;
    for (let i = 0; i < voice.length; i++) {
      const t = i / rate;
      const freq = pitch * (1.25 - 0.45 * Math.min(1, t / length));
      phase += freq / rate;
      const saw = 2 * (phase - Math.floor(phase + 0.5));
      const tail = Math.max(0, 1 - t / length);
      voice[i] = (saw + (random() * 2 - 1) * 0.35) * decay(t, 0.006, 0.045) * tail * tail;
    }
    const f1 = bandPass(rate, 700, 3);
    const f2 = bandPass(rate, 1600, 4);
    const f3 = bandPass(rate, 2900, 5);
    const first = Math.round(start * rate);
    for (let i = 0; i < voice.length && first + i < out.length; i++) {
      const v = voice[i];
      out[first + i] += gain * (1.0 * f1(v) + 0.7 * f2(v) + 0.25 * f3(v));
    }
  };
  bark(0, 440, 1);
  bark(0.24, 480, 0.9);
  softClip(out, 1.3);
  normalise(out, 0.75);
  fadeEdges(out, rate, 0.001, 0.06);
  return out;
}

// The win jingle: a rising arpeggio into a ringing major chord with a sparkle on top.
function taDa(rate) {
  const length = 1.8;
  const out = buffer(length, rate);
  const bell = (start, note, gain, ring) => {
    const hz = midiToHz(note);
    const partials = [[1, 1], [2, 0.35], [3, 0.12], [4.2, 0.06]];
    for (const [ratio, amp] of partials) {
      addSweep(out, rate, { start, length: length - start, f0: hz * ratio, f1: hz * ratio, gain: gain * amp, env: (t) => decay(t, 0.004, ring / ratio) });
    }
  };
  // C major: G4 C5 E5, then the full chord an octave up.
  bell(0.0, 67, 0.45, 0.12);
  bell(0.11, 72, 0.45, 0.12);
  bell(0.22, 76, 0.45, 0.12);
  for (const note of [72, 76, 79, 84]) bell(0.36, note, 0.35, 0.45);
  const random = seededRandom(71);
  for (let i = 0; i < 10; i++) {
    const start = 0.4 + i * 0.07 + random() * 0.03;
    const hz = midiToHz(96 + Math.floor(random() * 8));
    addSweep(out, rate, { start, length: 0.2, f0: hz, f1: hz, gain: 0.06, env: (t) => decay(t, 0.002, 0.03) });
  }
  normalise(out, 0.75);
  fadeEdges(out, rate, 0.001, 0.3);
  return out;
}

// In EGameSceneSound order; the file names are the member names.
export const EFFECTS = [
  { name: 'ButtonClick', make: buttonClick },
  { name: 'BlockClick', make: blockClick },
  { name: 'Flag', make: flag },
  { name: 'Explosion', make: explosion },
  { name: 'CollectMine', make: collectMine },
  { name: 'CameraShutter', make: cameraShutter },
  { name: 'Dogbark', make: dogBark },
  { name: 'TaDa', make: taDa },
];
