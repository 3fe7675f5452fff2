// Rebuilds every atlas and the logo under assets/. Run through ../run.
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { buildAtlas, writeAtlas } from './atlas.mjs';
import { renderSprites } from './render.mjs';
import { ATLASES } from './atlases.mjs';
import { writeLogo } from './logo.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repoRoot = path.resolve(here, '..', '..', '..');
const atlasDir = path.join(repoRoot, 'assets', 'Atlas');
const logoFile = path.join(repoRoot, 'assets', 'Texture', 'UI', 'Logo.png');

async function main() {
  const only = process.argv.slice(2);
  for (const atlas of ATLASES) {
    if (only.length && !only.includes(atlas.name)) continue;
    const drawings = atlas.drawings();
    const sprites = await renderSprites(drawings);
    const built = buildAtlas(atlas.name, sprites);
    writeAtlas(built, atlasDir);
    console.log(`${atlas.name}: ${sprites.length} sprites, ${built.width} x ${built.height}`);
  }
  if (!only.length || only.includes('Logo')) {
    await writeLogo(logoFile);
    console.log(`Logo: ${path.relative(repoRoot, logoFile)}`);
  }
}

main().catch((error) => {
  console.error(error.message);
  process.exit(1);
});
