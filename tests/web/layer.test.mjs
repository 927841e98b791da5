// The shell on the web layer end to end, with the probe programs, whose
// scene prints every call the shell makes on it (tests/platform/ProbeScene):
// the start order with the context current, the mouse messages of DOM
// events filtered as the SDL layer filters X's (only over the client area,
// a release outside unseen, positions in client pixels from the top-left),
// both routings, and the end sequence by Escape and by the close button.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { buildSite } from '../../tools/web/site.mjs';
import { ProgramPage, withBrowser, withServer } from '../support/web/program-page.mjs';

const probes = {
  ProbeDelta: { name: 'ProbeDelta', title: 'VELKOR \u2013 Probe (delta)', width: 800, height: 600, dataFiles: [], summary: 'the probe scene under delta routing' },
  ProbeAbsolute: { name: 'ProbeAbsolute', title: 'VELKOR \u2013 Probe (absolute)', width: 1024, height: 768, dataFiles: [], summary: 'the probe scene under absolute routing' },
};

let site;
before(async () => {
  site = fs.mkdtempSync(path.join(os.tmpdir(), 'velkor-probes-'));
  await buildSite({ binDir: process.env.VELKOR_WEB_PROBES || path.resolve('build-web/tests/web'), siteDir: site, programs: Object.values(probes) });
});
after(() => fs.rmSync(site, { recursive: true, force: true }));

function withProbe(name, fn) {
  return withServer(site, (server) => withBrowser({}, async (browser) => {
    const page = await ProgramPage.open(browser, server, name, { info: probes[name] });
    await page.startWindowed();
    await fn(page);
  }));
}

async function lines(page) {
  return (await page.output()).filter((line) => !line.error).map((line) => line.text);
}

// The hook lines (left, right, paint) printed since `from`, once the page
// has drawn past the input.
async function hooks(page, from) {
  await page.frames();
  return (await lines(page)).slice(from).filter((line) => /^(left|right|paint) /.test(line));
}

// A page position just right of the canvas: over the page, not the window.
async function outside(page) {
  const g = await page.geometry();
  return [g.x + g.width + 20, g.y + 40];
}

describe('the start and the end', () => {
  test('the shell sizes the scene before Init, with the context current, and ends through its end sequence', () => withProbe('ProbeDelta', async (page) => {
    await page.frames();
    const shown = await lines(page);
    const at = (prefix) => shown.findIndex((line) => line.startsWith(prefix));
    assert.equal(shown[0], 'construct current=0');
    assert.ok(at('resize 800 600 current=1') > 0, shown.join('\n'));
    assert.ok(at('init current=1 width=800 height=600') > at('resize 800 600'), 'Resize before Init');
    assert.ok(at('frame 1') > at('init current=1'));
    assert.equal(at('render before init'), -1);
    const advance = shown.find((line) => line.startsWith('advance '));
    assert.ok(Number(advance.split(' ')[1]) < 1, `the first step is the few milliseconds after Init: ${advance}`);
    await page.expectCleanEnd();
    const last = await lines(page);
    assert.match(last.at(-2), /^shutdown current=1 frames=\d+$/);
    assert.equal(last.at(-1), 'destroy current=1');
  }));

  test('the close button asks the window to close', () => withProbe('ProbeAbsolute', async (page) => {
    await page.expectCleanEnd(async () => {
      const box = await page.page.box('#window-close');
      await page.page.click(box.x + box.width / 2, box.y + box.height / 2);
    });
    assert.match((await lines(page)).at(-2), /^shutdown current=1 /);
  }));
});

describe('delta routing', () => {
  test('drags give the movement since the last position seen, left then right', () => withProbe('ProbeDelta', async (page) => {
    const from = (await lines(page)).length;
    await page.page.mouseMove(...(await page.at(100, 100)));
    await page.page.mouseDown(...(await page.at(100, 100)), 'left');
    await page.page.mouseMove(...(await page.at(110, 105)));
    await page.page.mouseDown(...(await page.at(110, 105)), 'right');
    await page.page.mouseMove(...(await page.at(100, 100)));
    await page.page.mouseUp(...(await page.at(100, 100)), 'left');
    await page.page.mouseUp(...(await page.at(100, 100)), 'right');
    await page.page.mouseMove(...(await page.at(150, 150)));
    assert.deepEqual(await hooks(page, from), ['left 10 5', 'left -10 -5', 'right -10 -5']);
    await page.expectCleanEnd();
  }));

  // Movements are seen only over the client area, so a release outside is
  // not seen either: the drag goes on when the pointer comes back, with
  // the whole jump from the last position seen.
  test('a release outside the window leaves the drag on', () => withProbe('ProbeDelta', async (page) => {
    const from = (await lines(page)).length;
    await page.page.mouseMove(...(await page.at(700, 100)));
    await page.page.mouseDown(...(await page.at(700, 100)), 'left');
    await page.page.mouseMove(...(await page.at(790, 100)));
    const away = await outside(page);
    await page.page.mouseMove(...away);
    await page.page.mouseUp(...away, 'left');
    await page.page.mouseMove(...(await page.at(600, 100)));
    await page.page.mouseMove(...(await page.at(600, 110)));
    await page.page.mouseUp(...(await page.at(600, 110)), 'left');
    await page.page.mouseMove(...(await page.at(650, 110)));
    assert.deepEqual(await hooks(page, from), ['left 90 0', 'left -190 0', 'left 0 10']);
    await page.expectCleanEnd();
  }));
});

describe('absolute routing', () => {
  test('a left drag paints at client pixels from the top-left; presses alone and the right button do nothing', () => withProbe('ProbeAbsolute', async (page) => {
    const from = (await lines(page)).length;
    await page.page.mouseMove(...(await page.at(0, 0)));
    await page.page.mouseDown(...(await page.at(0, 0)), 'left');
    await page.page.mouseUp(...(await page.at(0, 0)), 'left');
    await page.page.mouseDown(...(await page.at(0, 0)), 'left');
    await page.page.mouseMove(...(await page.at(1, 0)));
    await page.page.mouseMove(...(await page.at(1023, 767)));
    await page.page.mouseUp(...(await page.at(1023, 767)), 'left');
    await page.drag([200, 200], [260, 260], { button: 'right', steps: 3 });
    assert.deepEqual(await hooks(page, from), ['paint 1 0', 'paint 1023 767']);
    await page.expectCleanEnd();
  }));
});

describe('keys', () => {
  test('scene keys reach a scene with the key hook as their virtual-key codes; Return and the arrows do not', () => withProbe('ProbeAbsolute', async (page) => {
    const from = (await lines(page)).length;
    for (const name of ['1', 'Z', 'F1', 'Home', '=', '-', '/', '[', ']', 'Enter', 'ArrowLeft']) await page.key(name);
    await page.frames();
    const keys = (await lines(page)).slice(from).filter((line) => line.startsWith('key '));
    assert.deepEqual(keys, ['key 49', 'key 90', 'key 112', 'key 36', 'key 187', 'key 189', 'key 191', 'key 219', 'key 221']);
    await page.expectCleanEnd();
  }));
});
