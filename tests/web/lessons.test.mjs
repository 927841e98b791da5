// The program pages as a learner meets them, in headless Chromium
// (web_lessons) and Firefox (web_lessons_firefox): the window whole in the
// view of a laptop's screen; on a phone the controls under it, big enough
// for a finger, and touch as the mouse; every key button pressing the key
// as the keyboard does; for each technique its sentences and its code,
// which must be the very lines of the file the program uses; the textures
// made in the page, byte for byte the build's; Tab through the page; the
// site kept for use without the network; its icon.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { ProgramPage, chromiumOnly, colours, inFirefox, programDir, programNames, siteDir, sleep, withBrowser, withServer }
  from '../support/web/program-page.mjs';
import { readKeyTable, sourceDir } from '../../tools/web/site.mjs';

function withProgram(name, fn, { open = {}, browser = {} } = {}) {
  return withServer(siteDir, (server) => withBrowser(browser, async (b) => {
    const page = await ProgramPage.open(b, server, name, open);
    await page.startWindowed();
    await fn(page, server, b);
  }));
}

// Where the wall is, and how much of it is lit.
function wall(frame) {
  const v = { left: Infinity, top: Infinity, right: -1, bottom: -1, lit: 0 };
  for (let y = 0; y < frame.height; y += 2) {
    for (let x = 0; x < frame.width; x += 2) {
      if (colours.background(frame.pixel(x, y))) continue;
      v.lit++;
      v.left = Math.min(v.left, x);
      v.right = Math.max(v.right, x);
      v.top = Math.min(v.top, y);
      v.bottom = Math.max(v.bottom, y);
    }
  }
  return v;
}

function changed(a, b, step, area = [0, 0, a.width, a.height]) {
  let n = 0;
  for (let y = area[1]; y < area[3]; y += 2) {
    for (let x = area[0]; x < area[2]; x += 2) {
      const p = a.pixel(x, y);
      const q = b.pixel(x, y);
      if (Math.abs(p[0] - q[0]) > step || Math.abs(p[1] - q[1]) > step || Math.abs(p[2] - q[2]) > step) n++;
    }
  }
  return n;
}

const pageText = (page) => page.page.evaluate(`({
  inUse: document.getElementById('in-use').textContent,
  overlay: document.getElementById('overlay-text').textContent,
  refusal: document.getElementById('refusal').hidden ? '' : document.getElementById('refusal').textContent,
  technique: document.getElementById('technique').dataset.key || null })`);

describe('the window in the view', () => {
  // A laptop's screen: the browser's window at 1366 x 768 and 1280 x 720,
  // its view smaller by what the browser draws around it.
  for (const size of [[1366, 768], [1280, 720]]) {
    for (const name of programNames()) {
      test(`${name} at ${size[0]} x ${size[1]}: all of the canvas without scrolling; "running" once answered`, () =>
        withServer(siteDir, (server) => withBrowser({ windowSize: size }, async (browser) => {
          const page = await ProgramPage.open(browser, server, name);
          await page.question();
          const asking = await page.page.evaluate(`document.getElementById('status').textContent`);
          assert.ok(!/is running/.test(asking), `"${asking}" while the question is open`);
          // Loading showed as a bar that came to 100 % of the page's files.
          assert.deepEqual(await page.page.evaluate(`[document.getElementById('progress').value,
            document.getElementById('progress-text').textContent, document.getElementById('loading').hidden]`), [100, '100 %', true]);
          await page.page.key('Escape');
          await page.waitForWindow();
          await page.page.waitFor(`document.getElementById('status').textContent === ${JSON.stringify(`${name} is running.`)}`,
            { what: 'the running line' });
          const g = await page.page.evaluate(`(() => { const r = document.getElementById('canvas').getBoundingClientRect();
            const t = document.querySelector('.title-bar').getBoundingClientRect();
            return { top: t.top, left: r.left, right: r.right, bottom: r.bottom, width: innerWidth, height: innerHeight, scrollY }; })()`);
          assert.equal(g.scrollY, 0);
          assert.ok(g.top >= 0 && g.left >= 0 && g.right <= g.width && g.bottom <= g.height,
            `the window ${JSON.stringify(g)} is not all in the view`);
          await page.expectCleanEnd();
        })));
    }
  }

  // A phone: 390 x 844 CSS pixels at 3 device pixels each. The canvas
  // takes the width, the controls come under it, and every button is at
  // least 44 CSS pixels tall.
  test('on a phone the controls are under the canvas, with touch targets of 44 px', { skip: chromiumOnly('device emulation') },
    () => withServer(siteDir, (server) => withBrowser({}, async (browser) => {
      for (const name of programNames()) {
        const page = await ProgramPage.open(browser, server, 'about-blank-never', { url: 'about:blank', info: { name } });
        await phone(page.page);
        await page.page.goto(`${server.url}${name}.html`);
        await page.startWindowed();
        const g = await page.page.evaluate(`(() => { const c = document.getElementById('canvas').getBoundingClientRect();
          const l = document.querySelector('.lesson').getBoundingClientRect();
          const buttons = [...document.querySelectorAll('button.key, #window-close')].map((b) => b.getBoundingClientRect().height);
          return { canvasRight: c.right, canvasBottom: c.bottom, lessonTop: l.top, width: innerWidth, buttons }; })()`);
        assert.ok(g.canvasRight <= g.width, `${name}: the canvas is wider than the phone`);
        assert.ok(g.lessonTop >= g.canvasBottom, `${name}: the controls are not under the canvas`);
        for (const height of g.buttons) assert.ok(height >= 44, `${name}: a button ${height} px tall`);
        await page.expectCleanEnd();
        await page.close();
      }
    })));
});

// Chromium as a phone: 390 x 844 CSS pixels, 3 device pixels each, touch.
async function phone(page) {
  await page.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
}

// Fingers moving together over the page, in client pixels of the program:
// each finger from its start to its start plus the movement. DevTools touch
// events in Chromium, WebDriver's touch pointers in Firefox.
async function touchDrag(page, starts, [dx, dy], steps = 10) {
  const at = async (i) => Promise.all(starts.map(async ([x, y], id) => {
    const [px, py] = await page.at(x + (dx * i) / steps, y + (dy * i) / steps);
    return { x: px, y: py, id };
  }));
  const positions = [];
  for (let i = 0; i <= steps; i++) positions.push(await at(i));
  if (page.page.firefox) {
    await page.page.touchDrag(starts.map((_, finger) => positions.map((p) => [p[finger].x, p[finger].y])));
    return;
  }
  await page.page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: positions[0] });
  for (let i = 1; i <= steps; i++) {
    await page.page.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: positions[i] });
  }
  await page.page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// Chromium as a phone of 390 x 844 at 3 device pixels; Firefox, which has
// no such emulation over Marionette, in its narrowest window (500 wide),
// with WebDriver's touch pointers.
describe('touch on a phone', () => {
  function withPhone(name, fn) {
    return withServer(siteDir, (server) => withBrowser(inFirefox ? { windowSize: [500, 900] } : {}, async (browser) => {
      const page = await ProgramPage.open(browser, server, 'about-blank-never', { url: 'about:blank', info: { name } });
      if (!inFirefox) await phone(page.page);
      await page.page.goto(`${server.url}${name}.html`);
      await page.startWindowed();
      await fn(page);
    }));
  }

  // As under the mouse: 150 pixels of drag down tip the camera 50 degrees;
  // two fingers move the light and leave the wall where it was. The page
  // does not scroll under the finger.
  test('Brightfold: one finger turns the camera, two move the light, and the page stays', () => withPhone('Brightfold', async (page) => {
    const start = await page.captureUntil((f) => wall(f).lit > 25000, { what: 'the wall' });
    const before = wall(start);
    await touchDrag(page, [[700, 400], [760, 400]], [-500, 0]);
    const relit = await page.captureUntil((f) => changed(start, f, 40) > before.lit / 10, { what: 'the light moved' });
    const after = wall(relit);
    assert.ok(Math.abs(after.left - before.left) <= 4 && Math.abs(after.top - before.top) <= 4, 'the wall moved');
    const scroll = await page.page.evaluate('scrollY');
    await touchDrag(page, [[500, 200]], [0, 150]);
    await page.captureUntil((f) => {
      const v = wall(f);
      return v.lit > 0 && v.bottom - v.top < (before.bottom - before.top) * 0.8;
    }, { what: 'the tipped wall' });
    assert.equal(await page.page.evaluate('scrollY'), scroll, 'the page scrolled under the finger');
    await page.expectCleanEnd();
  }));

  test('Stampfield: a finger paints in the panel', () => withPhone('Stampfield', async (page) => {
    await page.captureUntil((f) => f.count(colours.gridBlue) > 5000, { what: 'the blue grid' });
    for (let pass = 0; pass < 6; pass++) {
      await touchDrag(page, [[60, 768 - 75]], [30, 0], 6);
      await touchDrag(page, [[90, 768 - 75]], [-30, 0], 6);
    }
    const frame = await page.captureUntil((f) => f.count((c) => c[0] > 150, [0, 768 - 150, 150, 768]) > 50 &&
      f.count(colours.gridRed) > 20, { what: 'the stroke' });
    assert.equal(frame.pixel(15, 768 - 15)[0], 0, 'off the stroke the panel stays black');
    await page.expectCleanEnd();
  }));

  test('Mirrorcopy: one finger turns the teapot, two the dodecahedron', () => withPhone('Mirrorcopy', async (page) => {
    const teapot = (f) => f.count(colours.greenish) > 2000;
    const before = await page.captureUntil(teapot, { what: 'the teapot' });
    const green = before.count(colours.greenish);
    await touchDrag(page, [[680, 100], [720, 100]], [0, 90]);
    await page.captureUntil((f) => f.count(colours.greenish) < green * 0.7, { what: 'the dodecahedron turned' });
    const turnedDodecahedron = await page.capture();
    await touchDrag(page, [[100, 300]], [270, 0]);
    const outline = (a, b) => {
      let n = 0;
      for (let y = 0; y < a.height - 30; y += 2) {
        for (let x = 0; x < a.width; x += 2) {
          if (colours.near(a.pixel(x, y), colours.teapotBackground, 2) !== colours.near(b.pixel(x, y), colours.teapotBackground, 2)) n++;
        }
      }
      return n;
    };
    await page.captureUntil((f) => outline(turnedDodecahedron, f) > 1000, { what: 'the turned teapot' });
    await page.expectCleanEnd();
  }));

  test('a tap on a key button presses it', () => withPhone('Brightfold', async (page) => {
    const box = await page.page.box('button.key[data-key="51"]');
    assert.ok(box, 'no button for key 3');
    const x = box.x + box.width / 2;
    const y = box.y + box.height / 2;
    if (page.page.firefox) {
      await page.page.touchDrag([[[x, y]]]);
    } else {
      await page.page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 0 }] });
      await page.page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
    await page.page.waitFor(`document.getElementById('in-use').textContent.includes('3: Offset parallax')`, { what: 'technique 3' });
    await page.expectCleanEnd();
  }));
});

// What the page says of each technique, and its code: every line shown is
// the line of that number in the file the program uses (Brightfold's
// shader as its page's file system holds it, the C++ files in the tree),
// and a shader's section holds what that technique compiles only.
describe('each technique, what it is and its code', () => {
  for (const name of programNames()) {
    test(`${name}: every technique's sentences and code, from the program's own files`, () => withProgram(name, async (page) => {
      const lesson = JSON.parse(await page.page.evaluate(`document.getElementById('lesson').textContent`));
      assert.ok(lesson.techniques.length >= 2, 'no techniques on the page');
      const start = lesson.techniques.find((t) => t.start);
      assert.ok(start, 'no start technique');
      assert.equal((await pageText(page)).technique, start.key, 'the start is not shown before any key');
      assert.ok(lesson.techniques.every((t) => t.name), 'a technique without its name');
      assert.equal((await pageText(page)).inUse, `In use: ${start.key}: ${start.name} (the start)`);
      for (const technique of lesson.techniques) {
        await page.key(technique.key);
        await page.page.waitFor(`document.getElementById('technique').dataset.key === ${JSON.stringify(technique.key)}`,
          { what: `technique ${technique.key} on the page`, timeout: 60000 });
        assert.equal(await page.page.evaluate(`document.getElementById('technique-name').textContent`), `${technique.key}: ${technique.name}`);
        const shown = await page.page.evaluate(`({
          text: document.getElementById('technique-text').textContent,
          parts: [...document.querySelectorAll('#technique-code pre.code')].map((pre) => ({ file: pre.dataset.file,
            lines: [...pre.querySelectorAll('.line')].map((l) => ({ number: Number(l.dataset.number), text: l.textContent.replace(/\\n$/, '') })) })) })`);
        const sentences = shown.text.split(/(?<=\.)\s+/).filter(Boolean).length;
        assert.ok(sentences >= 2 && sentences <= 4, `${technique.key}: ${sentences} sentences`);
        assert.ok(shown.parts.length > 0, `${technique.key}: no code`);
        for (const part of shown.parts) {
          const inPage = part.file.indexOf('/') < 0;
          const text = inPage
            ? await page.page.evaluate(`FS.readFile(${JSON.stringify(part.file)}, { encoding: 'utf8' })`)
            : fs.readFileSync(path.join(sourceDir, part.file), 'utf8');
          const lines = text.split('\n');
          assert.ok(part.lines.length > 0, `${technique.key}: ${part.file}: no lines`);
          for (const line of part.lines) {
            assert.equal(line.text, lines[line.number - 1], `${technique.key}: ${part.file} line ${line.number}`);
          }
        }
        if (name === 'Brightfold') {
          const all = shown.parts.flatMap((p) => p.lines.map((l) => l.text)).join('\n');
          const marches = /ViewCrossing\(slide/.test(all);
          const shadows = /float lit = Lit\(/.test(all);
          assert.equal(marches, ['6', '7', 'R'].includes(technique.key), `${technique.key}: the march ${marches ? 'shown' : 'missing'}`);
          assert.equal(shadows, ['7', 'R'].includes(technique.key), `${technique.key}: the shadow ${shadows ? 'shown' : 'missing'}`);
          assert.equal(/PARALLAX_REFERENCE \* |float\(PARALLAX_REFERENCE\)/.test(all), technique.key === 'R',
            `${technique.key}: the reference's dense march`);
          assert.ok(!/^\s*#\s*(if|ifdef|ifndef|elif|else|endif|define|undef|error)\b/m.test(all),
            `${technique.key}: a preprocessor line shown`);
        }
        const text = await pageText(page);
        assert.ok(text.inUse.startsWith('In use: '), text.inUse);
      }
      await page.expectCleanEnd();
    }, { browser: { windowSize: [1400, 1100] } }));
  }

  // A refusal's line is page text too.
  test('a refused key: the program\'s line on the page', { skip: chromiumOnly('a WebGL without OES_texture_float') },
    () => withProgram('Stampfield', async (page) => {
      await page.key('2');
      await page.page.waitFor(`document.getElementById('refusal').textContent === 'key 2 refused: no float textures here'`,
        { what: 'the refusal on the page' });
      assert.equal((await pageText(page)).inUse, 'In use: 1: CPU displacement');
      await page.expectCleanEnd();
    }, { open: { hideExtensions: ['OES_texture_float'] } }));
});

describe('the key buttons', () => {
  // Every key of the program's table is a button, Escape aside (the close
  // button ends the run); a button presses its key through the same path as
  // the keyboard: two runs side by side, one pressing every key by its
  // button, the other by the keyboard, say the same after each key and
  // (Brightfold, which does not move by itself) draw the same picture.
  for (const name of programNames()) {
    test(`${name}: each button does what its key does`, () => withServer(siteDir, (server) => withBrowser({}, async (one) =>
      withBrowser({}, async (other) => {
        const keys = readKeyTable(programDir)[name] || [];
        assert.ok(keys.length > 0, `no keys for ${name} in ${programDir}/keys.json`);
        const byButton = await ProgramPage.open(one, server, name);
        const byKey = await ProgramPage.open(other, server, name);
        await Promise.all([byButton.startWindowed(), byKey.startWindowed()]);
        const buttons = await byButton.page.evaluate(`[...document.querySelectorAll('button.key')].map((b) => ({
          code: Number(b.dataset.key), label: b.querySelector('kbd').textContent, name: b.querySelector('span').textContent }))`);
        assert.deepEqual(buttons, keys.map((k) => ({ code: k.code, label: k.label, name: k.name })));
        // Timings differ between two runs (a figure, or still "measuring",
        // depending on when a key came): their lines are left out; the
        // rest must agree but for the numbers in them.
        const timing = /measuring|\d ?(ms|us)\b|dB\b/;
        const words = (text) => text.overlay.split('\n').filter((l) => !timing.test(l)).join('\n').replace(/-?\d+(\.\d+)?/g, '#');
        for (const key of keys) {
          const box = await byButton.page.box(`button.key[data-key="${key.code}"]`);
          await byButton.page.click(box.x + box.width / 2, box.y + box.height / 2);
          await byKey.key(key.label === 'Esc' ? 'Escape' : key.label);
          await Promise.all([byButton.frames(6), byKey.frames(6)]);
          let a;
          let b;
          const deadline = Date.now() + 30000;
          do {
            await sleep(200);
            [a, b] = await Promise.all([pageText(byButton), pageText(byKey)]);
          } while ((words(a) !== words(b) || a.inUse !== b.inUse) && Date.now() < deadline);
          assert.equal(words(a), words(b), `after ${key.label}: the overlay`);
          assert.equal(a.inUse, b.inUse, `after ${key.label}: the technique in use`);
          assert.equal(a.refusal, b.refusal, `after ${key.label}: the refusal`);
          if (name === 'Brightfold') {
            const [fa, fb] = await Promise.all([byButton.capture(), byKey.capture()]);
            assert.ok(changed(fa, fb, 24, [0, 100, fa.width, fa.height]) < 200, `after ${key.label}: another picture`);
          }
        }
        await byButton.expectCleanEnd();
        await byKey.expectCleanEnd();
      }))));
  }
});

describe('the page itself', () => {
  // The textures Brightfold reads are made in its page by the build's
  // generator built for the web: the page's files are the build's, byte for
  // byte, and the site ships no image of them.
  test('Brightfold\'s textures, made in the page, are the build\'s byte for byte', () => withProgram('Brightfold', async (page) => {
    for (const file of ['parallax_color_texture.tga', 'parallax_normbump_texture.tga']) {
      const bytes = Buffer.from(await page.page.evaluate(`btoa(Array.from(FS.readFile(${JSON.stringify(file)}), (b) => String.fromCharCode(b)).join(''))`), 'base64');
      assert.ok(bytes.equals(fs.readFileSync(path.join(programDir, file))), `${file} differs from the build's`);
      assert.ok(!fs.existsSync(path.join(siteDir, file)), `the site ships ${file}`);
    }
    assert.ok(fs.statSync(path.join(siteDir, 'Brightfold.data')).size < 100000, 'the data package holds the textures');
    await page.expectCleanEnd();
  }));

  // Tab goes through the page's links and buttons while a program runs;
  // the canvas takes keys once clicked.
  test('Tab moves through the page\'s links and buttons; the clicked canvas takes keys', () => withProgram('Mirrorcopy', async (page) => {
    const reached = new Set();
    for (let n = 0; n < 30; n++) {
      await page.key('Tab');
      reached.add(await page.page.evaluate(`(() => { const e = document.activeElement;
        return e === document.body ? 'body' : e.id || e.className || e.tagName; })()`));
    }
    for (const what of ['back', 'window-close', 'canvas']) assert.ok(reached.has(what), `Tab never reached ${what}: ${[...reached]}`);
    const canvas = await page.page.box('#canvas');
    await page.page.click(canvas.x + 400, canvas.y + 300);
    assert.equal(await page.page.evaluate('document.activeElement.id'), 'canvas');
    await page.key('3');
    await page.page.waitFor(`document.getElementById('in-use').textContent === 'In use: 3: glCopyTexSubImage2D'`, { what: 'key 3' });
    const label = await page.page.evaluate(`[document.getElementById('canvas').getAttribute('role'), document.getElementById('canvas').getAttribute('aria-label')]`);
    assert.equal(label[0], 'img');
    assert.match(label[1], /^Mirrorcopy's window: .*teapot/);
    await page.expectCleanEnd();
  }));

  // After one visit the gallery and every program work without the network:
  // the browser offline and the server stopped, each page reloads and runs.
  test('offline after one visit: the gallery and every program', () => withBrowser({}, async (browser) => {
    const { serve } = await import('../../tools/web/server.mjs');
    const server = await serve(siteDir);
    const page = await browser.newPage(server.url);
    await page.waitFor(`navigator.serviceWorker.ready.then((r) => !!r.active && r.active.state === 'activated')`,
      { what: 'the service worker', timeout: 60000 });
    await server.close();
    if (!page.firefox) {
      await page.send('Network.enable');
      await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    }
    // Marionette's reload skips the service worker, as a forced reload does:
    // in Firefox the gallery is opened again instead.
    if (page.firefox) await page.goto(server.url);
    else await page.reload();
    await page.waitFor(`document.querySelectorAll('article.program').length === 3`, { what: 'the gallery, offline' });
    for (const name of programNames()) {
      await page.goto(`${server.url}${name}.html`);
      const program = new ProgramPage(page, { name });
      await program.startWindowed();
      await program.frames(5);
      await program.expectCleanEnd();
    }
  }));

  // The gallery's input tables list every key of each program's table.
  test('the gallery lists every program\'s keys', () => {
    const gallery = fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8');
    const table = readKeyTable(programDir);
    for (const name of programNames()) {
      const article = gallery.slice(gallery.indexOf(`data-program="${name}"`), gallery.indexOf('</article>', gallery.indexOf(`data-program="${name}"`)));
      assert.ok(table[name] && table[name].length > 0, `no keys for ${name}`);
      for (const key of table[name]) {
        assert.ok(article.includes(`<tr><td><kbd>${key.label.replace('&', '&amp;').replace('<', '&lt;')}</kbd></td><td>${key.name}: `),
          `${name}'s gallery entry lacks key ${key.label}`);
      }
    }
  });

  test('the site\'s icon', () => withServer(siteDir, async (server) => {
    const response = await fetch(`${server.url}favicon.ico`);
    assert.equal(response.status, 200);
    assert.equal(response.headers.get('content-type'), 'image/x-icon');
    const ico = Buffer.from(await response.arrayBuffer());
    assert.equal(ico.readUInt16LE(2), 1, 'not an icon');
    const count = ico.readUInt16LE(4);
    assert.ok(count >= 1);
    for (let n = 0; n < count; n++) {
      const offset = ico.readUInt32LE(6 + 16 * n + 12);
      assert.deepEqual([...ico.subarray(offset, offset + 4)], [137, 80, 78, 71], 'an image that is no PNG');
    }
    for (const page of ['index.html', ...programNames().map((n) => `${n}.html`)]) {
      assert.match(fs.readFileSync(path.join(siteDir, page), 'utf8'), /<link rel="icon" href="favicon.ico">/, page);
    }
  }));
});
