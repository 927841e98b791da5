// The start-up question as the page's <dialog>: its caption and text for
// every program, Escape and a click on No answering No, Return and a click
// on Yes answering Yes. Yes makes the canvas the fullscreen element with
// mouse positions mapped to the client area; a browser that refuses
// fullscreen (a page in a frame without the permission) gets the error box,
// and the program runs windowed. Escape in fullscreen as each browser takes
// it (ProgramPage.escapeFromFullscreen): Chromium's is the program's,
// Firefox's first leaves fullscreen.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { ProgramPage, chromiumOnly, colours, program, programNames, siteDir, withBrowser, withServer } from '../support/web/program-page.mjs';

const names = programNames();

function withPage(name, fn, { url = null } = {}) {
  return withServer(siteDir, (server) => withBrowser({}, async (browser) => {
    const page = await ProgramPage.open(browser, server, name, { url: url && url(server) });
    await fn(page, server, browser);
  }));
}

describe('the question', () => {
  for (const name of names) {
    test(`${name} asks it in a dialog with its title, and Escape answers No`, () => withPage(name, async (page) => {
      const asked = await page.question();
      assert.deepEqual(asked, { caption: program(name).title, text: 'Run in fullscreen mode?', buttons: ['Yes', 'No'], error: false });
      assert.equal(await page.page.evaluate(`document.getElementById('window').hidden`), true, 'no window before the answer');
      await page.key('Escape');
      await page.waitForWindow();
      const g = await page.geometry();
      assert.equal(g.fullscreen, false);
      assert.deepEqual([g.drawWidth, g.drawHeight], [program(name).width, program(name).height]);
      assert.deepEqual([g.width, g.height], [program(name).width, program(name).height], 'shown at its own size');
      assert.equal(await page.page.evaluate('document.title'), program(name).title);
      assert.ok(await page.noMessageBox());
      await page.expectCleanEnd();
    }));
  }

  test('a click on No answers No', () => withPage('Mirrorcopy', async (page) => {
    await page.question();
    await page.clickButton('No');
    await page.waitForWindow();
    assert.equal((await page.geometry()).fullscreen, false);
    await page.expectCleanEnd();
  }));
});

describe('fullscreen', () => {
  // Return answers Yes: the canvas fills the screen, the client area scaled
  // into it in proportion. Stampfield paints where the pointer is on the
  // scaled picture, and Escape still ends the run, leaving fullscreen.
  test('Return answers Yes, and the mouse is mapped to the client area there', () => withPage('Stampfield', async (page) => {
    await page.question();
    await page.key('Enter');
    await page.waitForWindow();
    const g = await page.geometry();
    assert.equal(g.fullscreen, true);
    assert.deepEqual([g.drawWidth, g.drawHeight], [1024, 768]);
    assert.ok(g.width >= 640 && g.height >= 480);
    assert.ok(await page.noMessageBox());
    await page.captureUntil((f) => f.count(colours.gridBlue) > 3000, { what: 'the grid, fullscreen' });

    // A stroke through client (75, 693), the panel's centre, in screen positions.
    const y = 768 - 75;
    await page.page.mouseMove(...(await page.at(65, y)));
    await page.page.mouseDown(...(await page.at(65, y)));
    for (let pass = 0; pass < 8; pass++) {
      for (let x = 65; x <= 85; x += 2) await page.page.mouseMove(...(await page.at(x, y)));
      for (let x = 85; x >= 65; x -= 2) await page.page.mouseMove(...(await page.at(x, y)));
    }
    await page.page.mouseUp(...(await page.at(65, y)));
    const frame = await page.captureUntil((f) => f.pixel(75, y)[0] > 150, { what: 'the stroke under the pointer' });
    assert.equal(frame.pixel(20, 768 - 20)[0], 0, 'nowhere else');

    const end = await page.escapeFromFullscreen();
    assert.equal(end.code, 0);
  }));

  // Every page's Yes: the first frames fullscreen, and Escape ending the run
  // with the display given back.
  for (const name of names) {
    test(`${name}: Return answers Yes, and its frames fill the screen`, () => withPage(name, async (page) => {
      await page.question();
      await page.key('Enter');
      await page.waitForWindow();
      const g = await page.geometry();
      assert.equal(g.fullscreen, true);
      assert.deepEqual([g.drawWidth, g.drawHeight], [program(name).width, program(name).height], 'the client size kept');
      const lit = await page.captureUntil((f) => f.count((c) => !colours.background(c), [0, 0, f.width, f.height]) > f.width * f.height / 10,
        { what: 'frames, fullscreen' });
      assert.ok(lit);
      assert.equal((await page.escapeFromFullscreen()).code, 0);
    }));
  }

  test('a click on Yes answers Yes', () => withPage('Brightfold', async (page) => {
    await page.question();
    await page.clickButton('Yes');
    await page.waitForWindow();
    assert.equal((await page.geometry()).fullscreen, true);
    assert.equal((await page.escapeFromFullscreen()).code, 0);
    assert.deepEqual(await page.errorLines(), []);
  }));

  // In a frame that may not go fullscreen the request is refused: the error
  // box with the platform's default caption, then a window, as on a display
  // without the mode. A key held down from the question answers nothing more.
  test('a refusal shows the error box and runs windowed', { skip: chromiumOnly('a key held down (DevTools key events)') }, () => withServer(siteDir, (server) => withBrowser({}, async (browser) => {
    const tab = await browser.newPage(server.url + 'frame.html');
    const inner = `document.getElementById('program').contentDocument`;
    await tab.waitFor(`${inner} && ${inner}.querySelector('dialog.message-box[open]') !== null`, { what: 'the question' });
    assert.equal(await tab.evaluate(`${inner}.fullscreenEnabled`), false);
    // Return, then the same key repeating while the error box comes up.
    const enter = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, nativeVirtualKeyCode: 13 };
    await tab.send('Input.dispatchKeyEvent', { type: 'keyDown', text: '\r', ...enter });
    await tab.waitFor(`${inner}.querySelector('dialog.message-box.error[open]') !== null`, { what: 'the error box' });
    for (let i = 0; i < 3; i++) {
      await tab.send('Input.dispatchKeyEvent', { type: 'keyDown', text: '\r', autoRepeat: true, ...enter });
    }
    await tab.send('Input.dispatchKeyEvent', { type: 'keyUp', ...enter });
    const error = await tab.evaluate(`(() => { const d = ${inner}.querySelector('dialog.message-box[open]');
      return { caption: d.querySelector('h2').textContent, text: d.querySelector('p').textContent,
               buttons: [...d.querySelectorAll('button')].map((b) => b.textContent) }; })()`);
    assert.deepEqual(error, { caption: 'Error', text: 'Failed to create a fullscreen window; switching to windowed...', buttons: ['OK'] },
      'still open after the repeats');
    await tab.key('Enter');
    await tab.waitFor(`${inner}.body.dataset.state === 'running' && !${inner}.getElementById('window').hidden`, { what: 'the window' });
    assert.equal(await tab.evaluate(`${inner}.fullscreenElement`), null);
    await tab.key('Escape');
    await tab.waitFor(`${inner}.body.dataset.state === 'ended'`, { what: 'the end' });
    assert.equal(await tab.evaluate(`${inner}.body.dataset.exitCode`), '0');
  }), {
    // The program in a frame of the same origin that is not allowed fullscreen.
    '/frame.html': '<!doctype html><meta charset="utf-8"><title>frame</title>' +
      '<iframe id="program" src="Mirrorcopy.html" allow="fullscreen \'none\'" width="1000" height="900" style="border:0"></iframe>',
  }));
});
