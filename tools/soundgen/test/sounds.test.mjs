// Checks the committed sounds: one file per EGameSceneSound member, in a form the game's audio
// loader reads, neither clipped nor silent nor clicking, the music loop without a seam, and the
// effects still what the synthesiser makes.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { decodeWav, encodeWav } from '../src/wav.mjs';
import { EFFECTS, EFFECT_RATE } from '../src/effects.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const soundDir = path.resolve(here, '..', '..', '..', 'assets', 'Sound');
const MEMBERS = ['ButtonClick', 'BlockClick', 'Flag', 'Explosion', 'CollectMine', 'CameraShutter', 'Dogbark', 'TaDa'];
const FULL_SCALE = 32767;
const MAX_SOUND_BYTES = 8 * 1024 * 1024;

function load(name) {
  return decodeWav(fs.readFileSync(path.join(soundDir, `${name}.wav`)));
}

function peak(samples) {
  let max = 0;
  for (const v of samples) max = Math.max(max, Math.abs(v));
  return max;
}

function rms(samples, from = 0, to = samples.length) {
  let sum = 0;
  for (let i = from; i < to; i++) sum += samples[i] * samples[i];
  return Math.sqrt(sum / Math.max(1, to - from));
}

describe('sound files', () => {
  const cases = [
    ...MEMBERS.map((name) => ({ name, minSeconds: 0.03, maxSeconds: 3 })),
    { name: 'BGM', minSeconds: 30, maxSeconds: 60 },
  ];
  for (const { name, minSeconds, maxSeconds } of cases) {
    test(`${name}.wav is 16-bit mono PCM, audible, unclipped and click-free`, () => {
      const wav = load(name);
      assert.equal(wav.audioFormat, 1);
      assert.equal(wav.channels, 1);
      assert.equal(wav.bitsPerSample, 16);
      assert.ok([22050, 44100].includes(wav.sampleRate), `rate ${wav.sampleRate}`);
      const seconds = wav.samples.length / wav.sampleRate;
      assert.ok(seconds >= minSeconds && seconds <= maxSeconds, `${seconds} s`);
      const top = peak(wav.samples);
      assert.ok(top < FULL_SCALE * 0.98, `${name} clips (${top})`);
      assert.ok(top > FULL_SCALE * 0.2, `${name} is too quiet (${top})`);
      assert.ok(rms(wav.samples) > FULL_SCALE * 0.01, `${name} is nearly silent`);
      if (name !== 'BGM') {
        // Effects start and stop at rest, so they never pop.
        assert.ok(Math.abs(wav.samples[0]) < FULL_SCALE * 0.01, `${name} starts with a jump`);
        assert.ok(Math.abs(wav.samples[wav.samples.length - 1]) < FULL_SCALE * 0.01, `${name} ends with a jump`);
      }
    });
  }

  test('the music loops without a seam', () => {
    const { samples, sampleRate } = load('BGM');
    const steps = [];
    for (let i = 1; i < samples.length; i++) steps.push(Math.abs(samples[i] - samples[i - 1]));
    steps.sort((a, b) => a - b);
    const typicalLargeStep = steps[Math.floor(steps.length * 0.99)];
    const wrapStep = Math.abs(samples[0] - samples[samples.length - 1]);
    assert.ok(wrapStep <= typicalLargeStep, `wrap step ${wrapStep} vs ${typicalLargeStep}`);
    // No fade at either end: the loudness just before the wrap matches the loudness after it.
    const window = Math.round(sampleRate * 0.5);
    const end = rms(samples, samples.length - window);
    const start = rms(samples, 0, window);
    assert.ok(end > start * 0.5 && end < start * 2, `end ${end} vs start ${start}`);
  });

  test('all sounds together stay under 8 MB', () => {
    let total = 0;
    for (const file of fs.readdirSync(soundDir)) total += fs.statSync(path.join(soundDir, file)).size;
    assert.ok(total < MAX_SOUND_BYTES, `${total} bytes`);
  });
});

test('the committed effects are what the synthesiser makes', () => {
  assert.deepEqual(EFFECTS.map((effect) => effect.name), MEMBERS);
  for (const effect of EFFECTS) {
    const fresh = encodeWav(effect.make(EFFECT_RATE), EFFECT_RATE);
    const committed = fs.readFileSync(path.join(soundDir, `${effect.name}.wav`));
    assert.ok(fresh.equals(committed), `${effect.name}.wav is stale: run tools/soundgen/run`);
  }
});
