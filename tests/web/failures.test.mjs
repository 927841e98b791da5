// Start-up failures and a lost context, in headless Chromium: without
// WebGL each program prints its one start-up failure line and ends with
// exit code 1; test builds of Brightfold's page with a damaged data file
// end so too, naming the file; a lost WebGL context ends the run through
// its end sequence with 1 and a line saying so; a page whose program cannot
// be loaded says so instead of waiting.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { describe, test } from 'node:test';

import { buildSite } from '../../tools/web/site.mjs';
import { ProgramPage, programDir, programNames, siteDir, withBrowser, withServer } from '../support/web/program-page.mjs';

// A site of its own for the test, removed afterwards.
async function withTestSite(make, fn) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velkor-web-site-'));
  try {
    await make(dir);
    return await withServer(path.join(dir, 'site'), fn);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function startupLine(lines, name) {
  return lines.find((line) => line.startsWith(`${name}: start-up failed: `));
}

describe('without WebGL', () => {
  for (const name of programNames()) {
    test(`${name} says so in one line and ends with 1`, () => withServer(siteDir, (server) => withBrowser({ webgl: false }, async (browser) => {
      const page = await ProgramPage.open(browser, server, name);
      await page.question();
      await page.key('Escape');
      const end = await page.ended();
      assert.equal(end.code, 1, end.status);
      assert.match(end.status, new RegExp(`^${name} ended \\(exit code 1\\)`));
      const lines = await page.errorLines();
      assert.equal(lines.length, 1, lines.join('\n'));
      assert.match(lines[0], new RegExp(`^${name}: start-up failed: this browser offers no WebGL`));
      assert.equal(end.windowShown, false);
    })));
  }
});

// A 2 x 2 true-colour TGA at 32 bits: a real image, of the wrong size.
function smallTga() {
  const header = [0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 32, 8];
  return Buffer.from([...header, ...new Array(16).fill(200)]);
}

const damages = [
  { file: 'parallax_color_texture.tga', damage: (p) => fs.truncateSync(p, 18), says: 'parallax_color_texture.tga' },
  { file: 'parallax_normbump_texture.tga', damage: (p) => fs.writeFileSync(p, smallTga()),
    says: 'parallax_normbump_texture.tga is a 2 x 2 colour image at 32 bits per pixel, not a 512 x 512 colour image at 32 bits' },
  { file: 'parallax_vert_shad.txt', damage: (p) => fs.writeFileSync(p, ''), says: 'parallax_vert_shad.txt is empty' },
  { file: 'parallax_frag_shad.txt', damage: (p) => fs.appendFileSync(p, '\nvoid broken() { undefinedName; }\n'),
    says: 'parallax_frag_shad.txt did not compile cleanly (its log is above)' },
];

describe('Brightfold with a damaged data file', () => {
  for (const d of damages) {
    test(`${d.file}: one line naming it, exit code 1`, () => withTestSite(async (dir) => {
      const data = path.join(dir, 'data');
      fs.mkdirSync(data);
      for (const file of ['parallax_color_texture.tga', 'parallax_normbump_texture.tga', 'parallax_vert_shad.txt', 'parallax_frag_shad.txt']) {
        fs.copyFileSync(path.join(programDir, file), path.join(data, file));
      }
      d.damage(path.join(data, d.file));
      await buildSite({ binDir: programDir, siteDir: path.join(dir, 'site'), dataDir: data, only: ['Brightfold'] });
    }, (server) => withBrowser({}, async (browser) => {
      const page = await ProgramPage.open(browser, server, 'Brightfold');
      await page.question();
      await page.key('Escape');
      const end = await page.ended();
      assert.equal(end.code, 1, end.status);
      const line = startupLine(await page.errorLines(), 'Brightfold');
      assert.ok(line, (await page.errorLines()).join('\n'));
      assert.ok(line.includes(d.says), line);
      assert.equal(end.windowShown, false);
    })));
  }
});

describe('a lost WebGL context', () => {
  for (const name of programNames()) {
    test(`${name} says so and ends through its end sequence with 1`, () => withServer(siteDir, (server) => withBrowser({}, async (browser) => {
      const page = await ProgramPage.open(browser, server, name);
      await page.startWindowed();
      await page.frames();
      await page.page.evaluate(`document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context').loseContext(), true`);
      const end = await page.ended();
      assert.equal(end.code, 1, end.status);
      assert.match(end.status, new RegExp(`^${name} ended \\(exit code 1\\)`));
      const lines = await page.errorLines();
      assert.deepEqual(lines, [`${name}: the WebGL context was lost (the browser took it back); the program ends`]);
      assert.equal(end.windowShown, false);
    })));
  }
});

test('a page whose program cannot be loaded says so', () => withTestSite(async (dir) => {
  await buildSite({ binDir: programDir, siteDir: path.join(dir, 'site'), only: ['Stampfield'] });
  fs.rmSync(path.join(dir, 'site', 'Stampfield.wasm'));
}, (server) => withBrowser({}, async (browser) => {
  const page = await ProgramPage.open(browser, server, 'Stampfield');
  await page.page.waitFor(`document.body.dataset.state === 'ended'`, { what: 'the page to give up' });
  const status = await page.page.evaluate(`document.getElementById('status').textContent`);
  assert.match(status, /^Stampfield (could not start|stopped)\./);
  assert.ok((await page.errorLines()).length > 0, 'a line says why');
})));
