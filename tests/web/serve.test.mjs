// The test server hands out files of the site folder only, whatever the request path says.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileFor } from './serve.mjs';

test('request paths map to files inside the site and nowhere else', () => {
  const base = mkdtempSync(join(tmpdir(), 'quillmap-serve-'));
  const site = join(base, 'site');
  mkdirSync(join(site, 'icons'), { recursive: true });
  writeFileSync(join(site, 'index.html'), 'page');
  writeFileSync(join(site, 'icons', 'icon-192.png'), 'png');
  writeFileSync(join(base, 'secret.txt'), 'not for the browser');
  const cases = [
    ['/', join(site, 'index.html')],
    ['/index.html?v=2', join(site, 'index.html')],
    ['/icons/icon-192.png', join(site, 'icons', 'icon-192.png')],
    ['/icons/', null],
    ['/missing.js', null],
    ['/../secret.txt', null],
    ['/%2e%2e/secret.txt', null],
    ['/icons/..%2f..%2fsecret.txt', null],
    ['/%00index.html', null],
    ['/%zz', null],
  ];
  for (const [path, expected] of cases) assert.equal(fileFor(site, path), expected, path);
});
