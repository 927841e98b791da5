// The page under what a browser's user does to it: a query string, a
// reload in the middle of a run, two tabs of the same program, a hidden
// tab, the browser window made smaller than the program's window. None may
// break the page or leave it blank without a line.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { ProgramPage, colours, siteDir, sleep, withBrowser, withServer } from '../support/web/program-page.mjs';

const panelBrightest = (frame) => {
  let best = -1;
  for (let y = frame.height - 146; y < frame.height; y++) {
    for (let x = 0; x < 146; x++) best = Math.max(best, frame.pixel(x, y)[0]);
  }
  return best;
};

// Rubs around a client point with the left button held, in steps of whole
// page pixels (the browser drops a move that does not change the pixel).
async function rub(page, x, y, passes = 6) {
  const [px, py] = await page.at(x, y);
  const left = Math.round(px) - 5;
  const top = Math.round(py);
  await page.page.mouseMove(left, top);
  await page.page.mouseDown(left, top);
  for (let pass = 0; pass < passes; pass++) {
    for (let dx = 0; dx <= 10; dx++) await page.page.mouseMove(left + dx, top);
    for (let dx = 10; dx >= 0; dx--) await page.page.mouseMove(left + dx, top);
  }
  await page.page.mouseUp(left, top);
}

// Counts the page's animation frames from its first script on, so a test
// sees whether the page draws.
async function countFrames(page) {
  await page.page.send('Page.addScriptToEvaluateOnNewDocument', {
    source: `window.framesDrawn = 0; (function tick() { window.framesDrawn++; requestAnimationFrame(tick); })();`,
  });
}

function withSite(fn) {
  return withServer(siteDir, (server) => withBrowser({}, (browser) => fn(server, browser)));
}

test('a query string and a fragment change nothing', () => withSite(async (server, browser) => {
  const page = await ProgramPage.open(browser, server, 'Brightfold', { query: '?fullscreen=1&file=../../etc/passwd&%00#frame' });
  await page.startWindowed();
  await page.captureUntil((f) => f.count((c) => colours.brickRed(c), [256, 128, 768, 640]) > 100000, { what: 'the wall' });
  assert.equal((await page.geometry()).fullscreen, false);
  await page.expectCleanEnd();
}));

// A reload starts a new run from its question; the old run leaves nothing.
test('a reload in the middle of a run starts afresh', () => withSite(async (server, browser) => {
  const page = await ProgramPage.open(browser, server, 'Stampfield');
  await page.startWindowed();
  await rub(page, 75, 768 - 75);
  await page.captureUntil((f) => panelBrightest(f) > 100, { what: 'paint' });
  await page.page.reload();
  await page.question();
  assert.equal(await page.page.evaluate(`document.getElementById('window').hidden`), true);
  await page.key('Escape');
  await page.waitForWindow();
  await page.frames();
  const frame = await page.captureUntil((f) => f.count(colours.gridBlue) > 50000, { what: 'a fresh grid' });
  assert.equal(panelBrightest(frame), 0, 'the new run starts with an empty map');
  await page.expectCleanEnd();
}));

// Two tabs run two programs: each its own map, each its own end.
test('two tabs of one program run apart', () => withSite(async (server, browser) => {
  const first = await ProgramPage.open(browser, server, 'Stampfield');
  await first.startWindowed();
  const second = await ProgramPage.open(browser, server, 'Stampfield');
  await second.startWindowed();
  await browser.send('Target.activateTarget', { targetId: first.page.targetId });
  await rub(first, 75, 768 - 75);
  await first.captureUntil((f) => panelBrightest(f) > 100, { what: 'paint in the first tab' });
  await browser.send('Target.activateTarget', { targetId: second.page.targetId });
  await second.frames();
  const frame = await second.captureUntil((f) => f.count(colours.gridBlue) > 50000, { what: 'the second tab\'s grid' });
  assert.equal(panelBrightest(frame), 0, 'the second tab\'s map is its own');
  await second.expectCleanEnd();
  await browser.send('Target.activateTarget', { targetId: first.page.targetId });
  await first.expectCleanEnd();
}));

// A hidden tab draws no frames, so the program waits in its frame; shown
// again it goes on, drags and Escape work, and nothing was printed.
test('a hidden tab pauses the program, and showing it resumes', () => withSite(async (server, browser) => {
  const page = await ProgramPage.open(browser, server, 'Mirrorcopy', { url: 'about:blank' });
  await countFrames(page);
  await page.page.goto(`${server.url}Mirrorcopy.html`);
  await page.startWindowed();
  await page.frames();
  const other = await browser.newPage('about:blank');
  await browser.send('Target.activateTarget', { targetId: other.targetId });
  await page.page.waitFor(`document.visibilityState === 'hidden'`, { what: 'the tab hidden' });
  const hiddenAt = await page.page.evaluate('window.framesDrawn');
  await sleep(1000);
  const stillAt = await page.page.evaluate('window.framesDrawn');
  assert.ok(stillAt - hiddenAt <= 1, `${stillAt - hiddenAt} frames drawn while hidden`);
  assert.equal(await page.page.evaluate('document.body.dataset.state'), 'running');

  await browser.send('Target.activateTarget', { targetId: page.page.targetId });
  await page.page.waitFor(`document.visibilityState === 'visible' && window.framesDrawn > ${stillAt + 10}`, { what: 'frames again' });
  const before = await page.captureUntil((f) => f.count(colours.greenish) > 20000, { what: 'the teapot' });
  const greenBefore = before.count(colours.greenish);
  await page.drag([700, 100], [700, 190], { button: 'right' });
  await page.captureUntil((f) => f.count(colours.greenish) < greenBefore * 0.7, { what: 'the dodecahedron turned' });
  await page.expectCleanEnd();
  await other.close();
}));

// A browser window smaller than the program's: the canvas is shown smaller,
// in proportion, and a stroke lands under the pointer; made large again the
// window is back at its own size, still drawing.
test('a browser window resized around the canvas', () => withSite(async (server, browser) => {
  const page = await ProgramPage.open(browser, server, 'Stampfield');
  await page.startWindowed();
  await page.page.send('Emulation.setDeviceMetricsOverride', { width: 640, height: 480, deviceScaleFactor: 1, mobile: false });
  await page.page.waitFor(`document.getElementById('canvas').getBoundingClientRect().width < 640`, { what: 'the canvas shown smaller' });
  await page.page.evaluate(`document.getElementById('window').scrollIntoView(), true`);
  const small = await page.geometry();
  assert.ok(small.y >= 0 && small.y + small.height <= 480, 'the whole window fits the browser\'s');
  assert.ok(Math.abs(small.width / small.height - 1024 / 768) < 0.01, 'in proportion');
  await rub(page, 75, 768 - 75, 8);
  const frame = await page.captureUntil((f) => panelBrightest(f) > 100, { what: 'the stroke, scaled' });
  assert.ok(frame.pixel(75, 768 - 75)[0] > 60, 'under the pointer');
  assert.equal(frame.pixel(15, 768 - 15)[0], 0, 'not elsewhere');

  await page.page.send('Emulation.clearDeviceMetricsOverride');
  await page.page.waitFor(`document.getElementById('canvas').getBoundingClientRect().width === 1024`, { what: 'the canvas at its size' });
  await page.frames();
  await page.captureUntil((f) => f.count(colours.gridBlue) > 30000, { what: 'the grid still drawn' });
  assert.deepEqual(await page.errorLines(), []);
  await page.expectCleanEnd();
}));

// Everything the gallery and the pages load comes from the site's own
// server: no other host, no CDN, no web font.
test('the pages fetch nothing from another host', () => withSite(async (server, browser) => {
  const tab = await browser.newPage();
  const requests = [];
  const stop = browser.on((message) => {
    if (message.sessionId === tab.sessionId && message.method === 'Network.requestWillBeSent') requests.push(message.params.request.url);
  });
  await tab.send('Network.enable');
  try {
    for (const page of ['index.html', 'Brightfold.html', 'Stampfield.html', 'Mirrorcopy.html']) {
      await tab.goto(server.url + page);
      if (page !== 'index.html') {
        await tab.waitFor(`document.querySelector('dialog.message-box[open]') !== null`, { what: `${page}'s question` });
      }
    }
  } finally {
    stop();
  }
  const origin = new URL(server.url).origin;
  const foreign = requests.filter((url) => !url.startsWith(origin + '/') && !url.startsWith('data:') && !url.startsWith('blob:'));
  assert.deepEqual(foreign, []);
  for (const file of ['Brightfold.wasm', 'Brightfold.data', 'pictures/brightfold.png', 'page.css']) {
    assert.ok(requests.some((url) => url === origin + '/' + file), `${file} was loaded`);
  }
}));
