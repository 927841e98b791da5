// A program's page in headless Chromium, or in headless Firefox when
// VELKOR_BROWSER is "firefox", as the web tests drive it: the start-up
// question, the window (the canvas in its frame), client pixels mapped to
// page positions for DevTools (or WebDriver) input, captures of the client
// area, and the end the page shows ("PROGRAM ended (exit code N)").
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';

import { Browser } from '../../../testkit/web/browser.mjs';
import { FirefoxBrowser } from '../../../testkit/web/firefox.mjs';
import { serve } from '../../../tools/web/server.mjs';
import { readProgramTable } from '../../../tools/web/site.mjs';

// The site the build wrote (VELKOR_WEB_SITE, set by ctest) and its programs.
export const siteDir = process.env.VELKOR_WEB_SITE || path.resolve('build-web/site');
export const programDir = process.env.VELKOR_PROGRAM_DIR || path.resolve('build-web/bin');

// The names of the programs, from the table the build writes: the suites
// that hold for every program run over it.
export function programNames() {
  return readProgramTable(programDir).map((p) => p.name);
}

export function program(name) {
  const found = readProgramTable(programDir).find((p) => p.name === name);
  assert.ok(found, `no program ${name} in ${programDir}/programs.txt`);
  return found;
}

// Serves a site (and extra pages, by path) for the length of fn(server);
// the server is closed after. The site ctest names may be served already,
// by another server (VELKOR_WEB_URL, as the release archive's test serves
// it with tools/web-serve): its pages are then fetched from there.
export async function withServer(dir, fn, extra = {}) {
  assert.ok(fs.existsSync(dir) && fs.readdirSync(dir).length > 0, `no site in ${dir}`);
  const external = process.env.VELKOR_WEB_URL;
  if (external && path.resolve(dir) === path.resolve(siteDir) && Object.keys(extra).length === 0) {
    return await fn({ url: external.endsWith('/') ? external : external + '/' });
  }
  const server = await serve(dir, 0, extra);
  try {
    return await fn(server);
  } finally {
    await server.close();
  }
}

// The browser the suites run in: "chromium" (the default) or "firefox".
export const browserName = process.env.VELKOR_BROWSER || 'chromium';
export const inFirefox = browserName === 'firefox';
// For a test that needs what only Chromium's DevTools offer: the reason it
// is skipped in Firefox, or false.
export const chromiumOnly = (what) => (inFirefox ? `needs Chromium's DevTools: ${what}` : false);

// A browser for the length of fn(browser), closed after even on failure.
export async function withBrowser(options, fn) {
  const browser = inFirefox ? await FirefoxBrowser.launch(options) : await Browser.launch(options);
  try {
    return await fn(browser);
  } finally {
    await browser.close();
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export class ProgramPage {
  // Opens NAME.html (plus query, if any) of the served site in a new tab;
  // info is the program's record when it is not in the program table.
  // hideExtensions names WebGL extensions the page's WebGL then lacks, as a
  // browser without them would: neither listed nor given.
  static async open(browser, server, name, { query = '', url = null, info = null, hideExtensions = [] } = {}) {
    const page = await browser.newPage();
    if (hideExtensions.length > 0) {
      assert.ok(!page.firefox, 'hiding WebGL extensions needs Chromium\'s DevTools');
      await page.send('Page.addScriptToEvaluateOnNewDocument', { source: `(() => {
        const hidden = new Set(${JSON.stringify(hideExtensions)});
        const proto = WebGLRenderingContext.prototype;
        const get = proto.getExtension;
        const list = proto.getSupportedExtensions;
        proto.getExtension = function (name) { return hidden.has(name) ? null : get.call(this, name); };
        proto.getSupportedExtensions = function () {
          const all = list.call(this);
          return all && all.filter((name) => !hidden.has(name));
        };
      })();` });
    }
    const programPage = new ProgramPage(page, info || program(name));
    await page.goto(url || `${server.url}${name}.html${query}`);
    return programPage;
  }

  constructor(page, info) {
    this.page = page;
    this.info = info;
  }

  // The open message box: { caption, text, buttons }.
  async question(timeout = 30000) {
    await this.page.waitFor(`document.querySelector('dialog.message-box[open]') !== null`, { timeout, what: 'a message box' });
    return this.page.evaluate(`(() => { const d = document.querySelector('dialog.message-box[open]');
      return { caption: d.querySelector('h2').textContent, text: d.querySelector('p').textContent,
               buttons: [...d.querySelectorAll('button')].map((b) => b.textContent),
               error: d.classList.contains('error') }; })()`);
  }

  async noMessageBox() {
    return this.page.evaluate(`document.querySelector('dialog.message-box') === null`);
  }

  // Clicks the open box's button of that label, as a user's click.
  async clickButton(label) {
    const box = await this.page.evaluate(`(() => { const b = [...document.querySelectorAll('dialog.message-box[open] button')]
      .find((b) => b.textContent === ${JSON.stringify(label)}); if (!b) return null;
      const r = b.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
    assert.ok(box, `no button "${label}"`);
    await this.page.click(box.x, box.y);
  }

  // Answers the question No (Escape) and waits for the window's first frames.
  async startWindowed() {
    const asked = await this.question();
    assert.equal(asked.text, 'Run in fullscreen mode?');
    await this.page.key('Escape');
    await this.waitForWindow();
  }

  async waitForWindow(timeout = 30000) {
    await this.page.waitFor(`document.body.dataset.state === 'running' && !document.getElementById('window').hidden`,
      { timeout, what: `${this.info.name}'s window` });
  }

  // The canvas's box on the page and the scale of its drawing in it (the
  // drawing kept in proportion and centred, as the layer maps it).
  async geometry() {
    const g = await this.page.evaluate(`(() => { const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height, drawWidth: c.width, drawHeight: c.height,
               fullscreen: document.fullscreenElement === c }; })()`);
    const scale = Math.min(g.width / g.drawWidth, g.height / g.drawHeight);
    g.scale = scale;
    g.left = g.x + (g.width - g.drawWidth * scale) / 2;
    g.top = g.y + (g.height - g.drawHeight * scale) / 2;
    return g;
  }

  // The page position at the centre of a client pixel.
  async at(x, y) {
    const g = await this.geometry();
    return [g.left + (x + 0.5) * g.scale, g.top + (y + 0.5) * g.scale];
  }

  // What the client area shows, one value per client pixel: { width,
  // height, pixel(x, y) } with y from the top, as the program draws it.
  async capture() {
    const g = await this.geometry();
    const view = await this.page.evaluate('[innerWidth, innerHeight, scrollX, scrollY, devicePixelRatio]');
    // A screenshot has the device's pixels: devicePixelRatio of them a CSS
    // pixel (Firefox's WebDriver screenshots are taken at CSS pixels here).
    const dpr = this.page.firefox ? 1 : view[4];
    assert.ok(g.left >= 0 && g.top >= 0 && g.left + g.drawWidth * g.scale <= view[0] + 0.5 &&
              g.top + g.drawHeight * g.scale <= view[1] + 0.5, 'the client area is not all in the browser\'s view');
    // The clip is in document coordinates, the box in the view's.
    const { image } = await this.page.screenshot({ x: g.left + view[2], y: g.top + view[3],
                                                   width: g.drawWidth * g.scale, height: g.drawHeight * g.scale });
    const width = g.drawWidth;
    const height = g.drawHeight;
    return {
      width,
      height,
      pixel: (x, y) => image.pixel(Math.min(image.width - 1, Math.floor((x + 0.5) * g.scale * dpr)),
                                   Math.min(image.height - 1, Math.floor((y + 0.5) * g.scale * dpr))),
      count(test, area = [0, 0, width, height]) {
        let n = 0;
        for (let yy = area[1]; yy < area[3]; yy++) {
          for (let xx = area[0]; xx < area[2]; xx++) n += test(this.pixel(xx, yy)) ? 1 : 0;
        }
        return n;
      },
    };
  }

  // Captures until test(capture) holds, up to the deadline; the last capture.
  async captureUntil(test, { timeout = 20000, what = 'the picture' } = {}) {
    const deadline = Date.now() + timeout;
    let last = null;
    for (;;) {
      last = await this.capture();
      if (test(last)) return last;
      if (Date.now() > deadline) assert.fail(`waited ${timeout} ms for ${what}\n${this.page.describe()}`);
      await sleep(100);
    }
  }

  // Resolves once the page has drawn n more frames: input sent before has
  // been handled and drawn by then (the program handles its messages once
  // a frame, after presenting it).
  async frames(n = 3) {
    await this.page.evaluate(`new Promise((resolve) => { let left = ${n};
      const next = () => (--left <= 0 ? resolve(true) : requestAnimationFrame(next)); requestAnimationFrame(next); })`);
  }

  // A drag in client pixels.
  async drag(from, to, { button = 'left', steps = 10 } = {}) {
    await this.page.drag(await this.at(...from), await this.at(...to), { button, steps });
  }

  async key(name) {
    await this.page.key(name);
  }

  async output() {
    return this.page.evaluate(`[...document.querySelectorAll('#output span')].map((s) => ({ text: s.textContent.replace(/\\n$/, ''), error: s.classList.contains('err') }))`);
  }

  async errorLines() {
    return (await this.output()).filter((line) => line.error).map((line) => line.text);
  }

  // Waits for the end of the run: { code, status, window }.
  async ended(timeout = 30000) {
    await this.page.waitFor(`document.body.dataset.state === 'ended'`, { timeout, what: `the end of ${this.info.name}` });
    return this.page.evaluate(`({ code: document.body.dataset.exitCode === undefined ? null : Number(document.body.dataset.exitCode),
      status: document.getElementById('status').textContent,
      windowShown: !document.getElementById('window').hidden })`);
  }

  // Presses the key until the run ends (the browser may keep keys to itself
  // for a moment after a switch to fullscreen), up to the deadline.
  async pressUntilEnded(name, timeout = 20000) {
    const deadline = Date.now() + timeout;
    for (;;) {
      await this.key(name);
      try {
        return await this.ended(1000);
      } catch (error) {
        if (Date.now() > deadline) throw error;
      }
    }
  }

  // Records, from now on, what the run's state was when fullscreen was left:
  // 'ended' when the program's own end left it, 'running' when the browser did.
  async watchFullscreenExit() {
    await this.page.evaluate(`(() => { window.fullscreenLeftWhile = null;
      document.addEventListener('fullscreenchange', () => {
        if (!document.fullscreenElement && window.fullscreenLeftWhile === null) window.fullscreenLeftWhile = document.body.dataset.state;
      }); return true; })()`);
  }

  // Escape in fullscreen, as each browser takes it. Chromium lets the page
  // have the key: Escape ends the run, and its end leaves fullscreen.
  // Firefox keeps the first Escape for itself and leaves fullscreen: the
  // program runs on in its window, and the next Escape ends it. The end.
  async escapeFromFullscreen() {
    await this.watchFullscreenExit();
    if (!this.page.firefox) {
      const end = await this.pressUntilEnded('Escape');
      await this.page.waitFor(`document.fullscreenElement === null && window.fullscreenLeftWhile !== null`, { what: 'the display given back' });
      assert.equal(await this.page.evaluate('window.fullscreenLeftWhile'), 'ended', 'Escape reached only the browser, not the program');
      return end;
    }
    await this.key('Escape');
    await this.page.waitFor(`document.fullscreenElement === null && window.fullscreenLeftWhile !== null`, { what: 'fullscreen left' });
    assert.equal(await this.page.evaluate('window.fullscreenLeftWhile'), 'running', 'Firefox\'s first Escape reached the program');
    await this.frames(5);
    assert.equal(await this.page.evaluate('document.body.dataset.state'), 'running', 'the program did not run on in its window');
    await this.key('Escape');
    return this.ended();
  }

  // Escape, then the end: exit code 0, the line, the window gone, nothing on stderr.
  // ... and no error in the browser's console.
  async expectCleanEnd(how = () => this.key('Escape')) {
    await how();
    const end = await this.ended();
    assert.equal(end.code, 0, end.status);
    assert.match(end.status, new RegExp(`^${this.info.name} ended \\(exit code 0\\)`));
    assert.equal(end.windowShown, false);
    assert.deepEqual(await this.errorLines(), []);
    await sleep(200);  // an error thrown at the end reaches the console after it
    assert.deepEqual(this.page.exceptions, [], 'errors in the console');
    // Firefox prints what WebGL warns of (an attribute at an invalid
    // index, say); the programs give it nothing to warn of, but for its
    // notes on speed (a texture it clears before a partial upload).
    const speedNotes = /This may be slow|is incurring lazy initialization/;
    if (this.page.firefox) {
      assert.deepEqual([...new Set(this.page.webglWarnings.filter((w) => !speedNotes.test(w)))], [], 'WebGL warnings');
    }
  }

  async close() {
    await this.page.close();
  }
}

// Colours as the native tests judge them (testkit/*Colours.h).
export const colours = {
  background: (c) => c[0] === 0 && c[1] === 0 && c[2] === 0,
  brickRed: (c) => c[0] > c[1] + 25 && c[0] > c[2] + 25,
  gridBlue: (c) => c[2] > 200 && c[0] < 40 && c[1] < 40,
  gridRed: (c) => c[0] > 150 && c[2] < 110 && c[1] < 40,
  near: (c, d, tolerance) => Math.abs(c[0] - d[0]) <= tolerance && Math.abs(c[1] - d[1]) <= tolerance && Math.abs(c[2] - d[2]) <= tolerance,
  pinkish: (c) => c[0] > c[1] + 40 && Math.abs(c[1] - c[2]) < 20,
  greenish: (c) => c[1] > c[0] + 30 && c[1] > c[2] + 30,
  teapotBackground: [179, 77, 77],
};
