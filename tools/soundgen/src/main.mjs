// Writes assets/Sound/<EGameSceneSound member>.wav and assets/Sound/BGM.wav. Run through ../run.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { EFFECTS, EFFECT_RATE } from './effects.mjs';
import { MUSIC_RATE, renderMusic } from './music.mjs';
import { encodeWav } from './wav.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const soundDir = path.resolve(here, '..', '..', '..', 'assets', 'Sound');

function write(name, samples, rate) {
  const file = path.join(soundDir, `${name}.wav`);
  fs.writeFileSync(file, encodeWav(samples, rate));
  console.log(`${name}.wav: ${(samples.length / rate).toFixed(2)} s`);
}

fs.mkdirSync(soundDir, { recursive: true });
for (const effect of EFFECTS) write(effect.name, effect.make(EFFECT_RATE), EFFECT_RATE);
write('BGM', renderMusic(), MUSIC_RATE);
