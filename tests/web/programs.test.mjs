// The three programs' pages in headless Chromium (web_programs) and Firefox
// (web_programs_firefox), answered No: the first frames' colours and
// shapes, each program's drags with DevTools (or WebDriver) mouse input,
// its technique keys with key input, and the ends by Escape and by the
// window's close button, with exit code 0 and nothing in the console. The
// same checks as the Linux programs' tests under X.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, test } from 'node:test';

import { ProgramPage, chromiumOnly, colours, inFirefox, siteDir, withBrowser, withServer } from '../support/web/program-page.mjs';

// Where the wall is, and how much of it is lit brick red.
function wall(frame) {
  const v = { left: Infinity, top: Infinity, right: -1, bottom: -1, lit: 0, brickRed: 0 };
  for (let y = 0; y < frame.height; y++) {
    for (let x = 0; x < frame.width; x++) {
      const c = frame.pixel(x, y);
      if (colours.background(c)) continue;
      v.lit++;
      if (colours.brickRed(c)) v.brickRed++;
      v.left = Math.min(v.left, x);
      v.right = Math.max(v.right, x);
      v.top = Math.min(v.top, y);
      v.bottom = Math.max(v.bottom, y);
    }
  }
  return v;
}

// How many pixels differ between two captures in the area [left, top,
// right, bottom).
function changedIn(a, b, [left, top, right, bottom]) {
  let n = 0;
  for (let y = top; y < bottom; y++) {
    for (let x = left; x < right; x++) {
      const p = a.pixel(x, y);
      const q = b.pixel(x, y);
      if (p[0] !== q[0] || p[1] !== q[1] || p[2] !== q[2]) n++;
    }
  }
  return n;
}
const sameIn = (a, b, area) => changedIn(a, b, area) === 0;

function changed(a, b, step) {
  let n = 0;
  for (let y = 0; y < a.height; y++) {
    for (let x = 0; x < a.width; x++) {
      const p = a.pixel(x, y);
      const q = b.pixel(x, y);
      if (Math.abs(p[0] - q[0]) > step || Math.abs(p[1] - q[1]) > step || Math.abs(p[2] - q[2]) > step) n++;
    }
  }
  return n;
}

// How many characters the overlay's line holds, 0 for none: the cell of its
// rightmost light pixel, the text being whole glyphs of 12 x 18 pixels
// from (4, 4). The native tests read the text itself; here the lengths tell
// apart the lines the tests wait for.
function lineLength(frame, line) {
  const top = 4 + 18 * line;
  let right = -1;
  for (let y = top; y < top + 18; y++) {
    for (let x = 0; x < 520; x++) {
      const c = frame.pixel(x, y);
      if (c[0] + c[1] + c[2] > 600) right = Math.max(right, x);
    }
  }
  return right < 4 ? 0 : Math.floor((right - 4) / 12) + 1;
}

const noOverlay = (frame) => [0, 1, 2, 3].every((line) => lineLength(frame, line) === 0);

// Runs fn(page) on a freshly started, windowed program; open goes to
// ProgramPage.open (hideExtensions, say).
function withProgram(name, fn, open = {}) {
  return withServer(siteDir, (server) => withBrowser({}, async (browser) => {
    const page = await ProgramPage.open(browser, server, name, open);
    await page.startWindowed();
    await fn(page);
  }));
}

describe('Brightfold', () => {
  // Face-on, the 1 x 1 wall fills about 515 pixels each way around the
  // centre of the black 1024 x 768 client area, mostly brick red.
  test('shows the lit wall, and Escape ends it with 0', () => withProgram('Brightfold', async (page) => {
    const frame = await page.captureUntil((f) => wall(f).lit > 100000, { what: 'the wall' });
    assert.equal(frame.width, 1024);
    assert.equal(frame.height, 768);
    const w = wall(frame);
    for (const [edge, expected] of [[w.left, 512 - 257 + 3], [w.right, 512 + 257 - 3], [w.top, 384 - 257 + 3], [w.bottom, 384 + 257 - 3]]) {
      assert.ok(Math.abs(edge - expected) <= 4, `an edge at ${edge}, not ${expected}`);
    }
    const area = (w.right - w.left + 1) * (w.bottom - w.top + 1);
    assert.ok(w.lit > area * 0.95, 'the wall has holes');
    assert.ok(w.brickRed > area / 2, 'not a brick wall');
    for (const [x, y] of [[5, 5], [1018, 5], [5, 762], [1018, 762]]) assert.ok(colours.background(frame.pixel(x, y)));
    await page.expectCleanEnd();
  }));

  test('the window\'s close button ends it with 0', () => withProgram('Brightfold', async (page) => {
    await page.expectCleanEnd(async () => {
      const box = await page.page.box('#window-close');
      await page.page.click(box.x + box.width / 2, box.y + box.height / 2);
    });
  }));

  // 150 pixels down tip the camera 50 degrees: the wall is foreshortened to
  // about cos 50 of its height; 150 more take the eye past its plane.
  test('a left drag turns the camera', () => withProgram('Brightfold', async (page) => {
    const before = wall(await page.captureUntil((f) => wall(f).lit > 100000, { what: 'the wall' }));
    const heightBefore = before.bottom - before.top;
    await page.drag([500, 200], [500, 350]);
    const tipped = wall(await page.captureUntil((f) => {
      const v = wall(f);
      return v.lit > 0 && v.bottom - v.top < heightBefore * 0.8;
    }, { what: 'the tipped wall' }));
    assert.ok(tipped.bottom - tipped.top > heightBefore * 0.4);
    assert.ok(tipped.right - tipped.left > (before.right - before.left) * 0.9);
    await page.drag([500, 200], [500, 350]);
    await page.captureUntil((f) => wall(f).lit === 0, { what: 'the culled back side' });
    await page.expectCleanEnd();
  }));

  // 3 takes offset parallax, which draws its own picture; Q measures it
  // against the reference ("NN.N dB against the reference"), R shows the
  // reference and R again goes back, H hides the overlay: the corner is
  // black again. Nothing is refused, so nothing is printed.
  test('keys choose the technique, measure it, show the reference and hide the overlay', () =>
    withProgram('Brightfold', async (page) => {
      const start = await page.captureUntil((f) => wall(f).lit > 100000, { what: 'the wall' });
      assert.ok(noOverlay(start));
      await page.key('3');
      const three = await page.captureUntil((f) => lineLength(f, 0) === '3: Offset parallax'.length,
        { what: 'the line of key 3' });
      let redrawn = 0;
      for (let y = 100; y < three.height; y++) {
        for (let x = 0; x < three.width; x++) redrawn += colours.near(start.pixel(x, y), three.pixel(x, y), 24) ? 0 : 1;
      }
      assert.ok(redrawn > 5000, `offset parallax changed only ${redrawn} pixels`);
      await page.key('Q');
      await page.captureUntil((f) => lineLength(f, 1) === '21.0 dB against the reference'.length, { what: 'Q\'s figure' });
      await page.key('R');
      await page.captureUntil((f) => lineLength(f, 0) === 'Reference'.length, { what: 'the reference', timeout: 60000 });
      await page.key('R');
      await page.captureUntil((f) => lineLength(f, 0) === '3: Offset parallax'.length, { what: 'key 3 again', timeout: 60000 });
      await page.key('H');
      const hidden = await page.captureUntil(noOverlay, { what: 'the overlay hidden' });
      assert.equal(hidden.count((c) => !colours.background(c), [0, 0, 512, 80]), 0, 'the band is gone');
      assert.deepEqual(await page.errorLines(), []);
      await page.expectCleanEnd();
    }));

  // The overlay's lines 4 (the view), 5 (the relief) and 7 (D's legend).
  // Both drags add up in parallax_quality's arguments, Home takes them back
  // and the picture is the start's; [ down to flat makes technique 7 the
  // texture alone, as 1 draws it; - halves the steps; D shows the difference
  // image, in its colours only, mostly black and blue for technique 7 at the
  // start, and D again the picture; 0 after a drag is the start.
  test('keys for the view, the relief and the error', () => withProgram('Brightfold', async (page) => {
    const start = await page.captureUntil((f) => wall(f).lit > 100000, { what: 'the wall' });
    const line = (n, text, what) => page.captureUntil((f) => lineLength(f, n) === text.length, { what });
    // Pixels that differ by more than step below the overlay's band.
    const outsideTheBand = (a, b, step = 0) => {
      let n = 0;
      for (let y = 160; y < a.height; y++) {
        for (let x = 0; x < a.width; x++) n += colours.near(a.pixel(x, y), b.pixel(x, y), step) ? 0 : 1;
      }
      return n;
    };
    await page.key('H');
    await line(4, '--camera 0 0 --light 0 0', 'the start view\'s numbers');
    await page.drag([500, 300], [560, 390]);
    await page.drag([700, 400], [600, 420], { button: 'right' });
    const moved = await line(4, '--camera 60 90 --light -100 20', 'the drags\' numbers');
    assert.ok(outsideTheBand(moved, start) > 10000, 'the drags moved the view');
    await page.key('Home');
    const home = await line(4, '--camera 0 0 --light 0 0', 'the start view again');
    assert.equal(outsideTheBand(home, start), 0, 'Home gives the start frame');

    await page.key('1');
    const textureOnly = await line(0, '1: Texture only', 'the texture alone');
    await page.key('7');
    for (let n = 0; n < 7; n++) await page.key('[');
    // Firefox's capture can show the frame with the last line before the
    // picture has settled: the wait is for both.
    await line(5, 'depth 0 (flat), steps x1 of 1-2 a texel', 'the flat relief');
    await page.captureUntil((f) => lineLength(f, 5) === 'depth 0 (flat), steps x1 of 1-2 a texel'.length &&
      outsideTheBand(f, textureOnly, 2) < 100, { what: 'flat, 7 drawing the texture alone' });
    for (let n = 0; n < 7; n++) await page.key(']');
    await page.key('-');
    await line(5, 'depth 14 texels, steps x1/2 of 1-2 a texel', 'half the steps');
    await page.key('=');
    await line(5, 'depth 14 texels, steps x1 of 1-2 a texel', 'the start\'s steps');

    await page.key('D');
    const heat = await line(7, 'D: error, blue <= 32/255 < yellow < red', 'the difference image');
    const h = wall(heat);
    // Black, blue, or full red with yellow or magenta: the difference image's colours only.
    const heatColour = (c) => (c[0] === 0 && c[1] === 0) || (c[0] === 255 && (c[1] === 0 || c[2] === 0));
    let other = 0;
    for (let y = 160; y < heat.height; y++) {
      for (let x = 0; x < heat.width; x++) other += heatColour(heat.pixel(x, y)) ? 0 : 1;
    }
    assert.equal(other, 0, 'the picture is the error, not the wall');
    assert.ok(heat.count((c) => c[0] === 0 && c[1] === 0 && c[2] > 40) > 10000, 'blue where a little off');
    assert.ok(heat.count((c) => c[0] > 250) < h.lit / 50, 'more than 2 % wrong');
    await page.key('D');
    await line(7, '', 'the picture again');

    await page.drag([500, 300], [520, 330]);
    await page.key('0');
    await page.key('H');
    const again = await page.captureUntil(noOverlay, { what: 'the overlay hidden' });
    assert.equal(changed(again, start, 0), 0, '0 gives the start frame');
    assert.deepEqual(await page.errorLines(), []);
    await page.expectCleanEnd();
  }));

  // F1, the first key, lists every key in the overlay's place ("every key;
  // F1 again hides this" over the keys, the technique table's names among
  // them: "7      Relief and self-shadow"); ? (shift and /) goes back to the
  // overlay's lines, and the page's keys do nothing to the picture.
  test('F1 lists the keys and ? goes back to the overlay', () => withProgram('Brightfold', async (page) => {
    const start = await page.captureUntil((f) => wall(f).lit > 100000, { what: 'the wall' });
    await page.key('F1');
    const help = await page.captureUntil((f) => lineLength(f, 0) === 'every key; F1 again hides this'.length &&
      lineLength(f, 7) === '7      Relief and self-shadow'.length, { what: 'the list of keys' });
    assert.ok(!sameIn(start, help, [0, 0, 400, 250]), 'no list drawn');
    // 19 lines of keys at the overlay's size: 350 pixels of the 768.
    assert.ok(sameIn(start, help, [0, 360, 1024, 768]), 'the list reaches too far down');
    assert.ok(sameIn(start, help, [400, 0, 1024, 768]), 'the list reaches too far right');
    await page.page.key('?', { modifiers: 8 });
    await page.captureUntil((f) => lineLength(f, 0) === '7: Relief and self-shadow'.length, { what: 'the overlay again' });
    assert.deepEqual(await page.errorLines(), []);
    await page.expectCleanEnd();
  }));

  // 500 pixels to the left bring the light over the wall: the shading
  // changes over much of it, the wall stays where it was.
  test('a right drag moves the light', () => withProgram('Brightfold', async (page) => {
    const before = await page.captureUntil((f) => wall(f).lit > 100000, { what: 'the wall' });
    const a = wall(before);
    await page.drag([900, 400], [400, 400], { button: 'right' });
    const after = await page.captureUntil((f) => changed(before, f, 40) > a.lit / 10, { what: 'the relit wall' });
    const b = wall(after);
    assert.ok(Math.abs(b.left - a.left) <= 1 && Math.abs(b.top - a.top) <= 1);
    await page.expectCleanEnd();
  }));
});

describe('Stampfield', () => {
  const panelBrightest = (frame) => {
    let best = -1;
    let at = null;
    for (let y = frame.height - 146; y < frame.height; y++) {
      for (let x = 0; x < 146; x++) {
        const r = frame.pixel(x, y)[0];
        if (r > best) {
          best = r;
          at = [x, y];
        }
      }
    }
    return { best, at };
  };

  test('opens with a blue grid and a black panel', () => withProgram('Stampfield', async (page) => {
    const frame = await page.captureUntil((f) => f.count(colours.gridBlue) > 50000, { what: 'the blue grid' });
    assert.equal(frame.count(colours.gridRed), 0);
    assert.equal(panelBrightest(frame).best, 0);
    const outline = (c) => colours.near(c, [128, 128, 128], 3);
    assert.ok(outline(frame.pixel(150, 768 - 75)) || outline(frame.pixel(149, 768 - 75)), 'the panel\'s grey side');
    await page.expectCleanEnd();
  }));

  // Rubbing around (75, 75 up) with the left button held.
  const rub = async (page) => {
    const y = 768 - 75;
    const [px, py] = await page.at(71, y);
    await page.page.mouseMove(px, py);
    await page.page.mouseDown(px, py);
    for (let pass = 0; pass < 10; pass++) {
      for (let step = 0; step <= 8; step++) await page.page.mouseMove(...(await page.at(71 + step, y)));
      for (let step = 8; step >= 0; step--) await page.page.mouseMove(...(await page.at(71 + step, y)));
    }
    await page.page.mouseUp(px, py);
  };

  // Rubbing paints grey there and raises the grid red.
  test('a left drag paints a stroke', () => withProgram('Stampfield', async (page) => {
    await page.captureUntil((f) => f.count(colours.gridBlue) > 50000, { what: 'the blue grid' });
    const y = 768 - 75;
    await rub(page);
    const frame = await page.captureUntil((f) => panelBrightest(f).best > 200 && f.count(colours.gridRed) > 200,
      { what: 'the stroke' });
    const { at } = panelBrightest(frame);
    assert.ok(Math.abs(at[0] - 75) <= 8 && Math.abs(at[1] - y) <= 8, `brightest at ${at}`);
    assert.equal(frame.pixel(20, 768 - 20)[0], 0, 'off the stroke the panel stays black');
    await page.expectCleanEnd();
  }));

  // P holds the grid's turn: frames a while apart show the same grid, and
  // the overlay says "turn 12.3 deg, paused"; P again turns it on; Home
  // turns it back to 0 degrees ("turn 0.0 deg"). ? lists the keys.
  // SwiftShader does not draw the grid twice alike (a line over a cell
  // shows now one, now the other: some hundreds of pixels); 400 ms of
  // turning move tens of thousands.
  test('P holds the turn, Home turns the grid back, ? lists the keys', () => withProgram('Stampfield', async (page) => {
    await page.captureUntil((f) => f.count(colours.gridBlue) > 50000, { what: 'the blue grid' });
    const same = (a, b) => changedIn(a, b, [0, 130, 1024, 600]) < 3000;
    await page.key('P');
    const held = await page.captureUntil((f) => lineLength(f, 3) >= 'turn 0.0 deg, paused'.length, { what: 'the turn held' });
    await new Promise((resolve) => setTimeout(resolve, 400));
    assert.ok(same(held, await page.capture()), 'the grid turned while held');
    await page.key('P');
    await page.captureUntil((f) => changedIn(held, f, [0, 130, 1024, 600]) > 15000, { what: 'the grid turning again' });
    await page.key('Home');
    await page.key('P');
    await page.captureUntil((f) => lineLength(f, 3) === 'turn 0.0 deg, paused'.length, { what: 'the turn back at 0' });
    await page.page.key('?', { modifiers: 8 });
    await page.captureUntil((f) => lineLength(f, 0) === 'every key; F1 again hides this'.length, { what: 'the list of keys' });
    await page.key('F1');
    await page.captureUntil((f) => lineLength(f, 0) === '1: CPU displacement'.length, { what: 'the overlay again' });
    await page.expectCleanEnd();
  }));

  // The browser's WebGL has float textures (OES_texture_float) and vertex
  // texture units: 2 takes the GPU technique, a stroke raises its grid red,
  // C flattens it again, H hides the overlay. (The scene-keys suite
  // compares its frames with the CPU's.)
  test('2 takes the GPU displacement, C clears the map, H hides the overlay', () => withProgram('Stampfield', async (page) => {
    await page.captureUntil((f) => f.count(colours.gridBlue) > 50000, { what: 'the blue grid' });
    await page.key('2');
    await page.captureUntil((f) => lineLength(f, 0) === '2: GPU displacement'.length &&
      lineLength(f, 4) === '1-2 technique, C clear, P pause, F1 help'.length, { what: 'the GPU technique' });
    await rub(page);
    await page.captureUntil((f) => panelBrightest(f).best > 200 && f.count(colours.gridRed) > 200 &&
      lineLength(f, 1) >= 'stroke CPU: upload 0 us, GPU displaces'.length, { what: 'the stroke on the GPU' });
    await page.key('C');
    await page.captureUntil((f) => panelBrightest(f).best === 0 && f.count(colours.gridRed) === 0, { what: 'the cleared map' });
    await page.key('H');
    await page.captureUntil(noOverlay, { what: 'the overlay hidden' });
    assert.deepEqual(await page.errorLines(), []);
    await page.expectCleanEnd();
  }));

  // A browser without float textures: 2 is refused with the line the
  // desktop gives and the grid stays the CPU's; C clears a stroke; H hides
  // the overlay.
  test('without float textures 2 is refused with a line, C clears the map, H hides the overlay',
    { skip: chromiumOnly('a WebGL without OES_texture_float') }, () => withProgram('Stampfield', async (page) => {
    await page.captureUntil((f) => f.count(colours.gridBlue) > 50000, { what: 'the blue grid' });
    await page.key('2');
    await page.captureUntil((f) => lineLength(f, 4) === 'key 2 refused: no float textures here'.length,
      { what: 'the refusal' });
    assert.equal(lineLength(await page.capture(), 0), '1: CPU displacement'.length);
    await rub(page);
    await page.captureUntil((f) => panelBrightest(f).best > 200 && f.count(colours.gridRed) > 200, { what: 'the stroke' });
    await page.key('C');
    await page.captureUntil((f) => panelBrightest(f).best === 0 && f.count(colours.gridRed) === 0, { what: 'the cleared map' });
    await page.key('H');
    await page.captureUntil(noOverlay, { what: 'the overlay hidden' });
    await page.expectCleanEnd();
  }, { hideExtensions: ['OES_texture_float'] }));

  test('the right button, a press without movement and a drag outside the panel paint nothing', () =>
    withProgram('Stampfield', async (page) => {
      await page.captureUntil((f) => f.count(colours.gridBlue) > 50000, { what: 'the blue grid' });
      await page.drag([60, 768 - 60], [90, 768 - 90], { button: 'right', steps: 20 });
      const [x, y] = await page.at(60, 768 - 60);
      await page.page.mouseMove(x, y);
      await page.page.mouseDown(x, y);
      await page.page.mouseUp(x, y);
      await page.drag([300, 300], [700, 500], { steps: 20 });
      await page.frames();
      const frame = await page.capture();
      assert.equal(panelBrightest(frame).best, 0);
      assert.equal(frame.count(colours.gridRed), 0);
      await page.expectCleanEnd();
    }));
});

// Mirrorcopy's first read-out as OpenGL's own bitmaps draw it (the file
// mirrorcopy_scene holds to Mesa's): rows from the top, 'X' lit.
const readOut = (() => {
  const file = path.join(path.dirname(new URL(import.meta.url).pathname), '../texturecopy/fixtures/fps-readout.txt');
  const lines = fs.readFileSync(file, 'utf8').split('\n').filter((line) => line !== '');
  return {
    prefix: Number(lines.find((line) => line.startsWith('prefix: ')).slice(8)),
    rows: lines.filter((line) => /^[X.]+$/.test(line)),
  };
})();

describe('Mirrorcopy', () => {
  const outlineChange = (a, b) => {
    let n = 0;
    for (let y = 0; y < a.height - 30; y++) {
      for (let x = 0; x < a.width; x++) {
        if (colours.near(a.pixel(x, y), colours.teapotBackground, 2) !== colours.near(b.pixel(x, y), colours.teapotBackground, 2)) n++;
      }
    }
    return n;
  };
  const teapotShown = (f) => f.count(colours.greenish) > 20000;

  // The second clear colour around the teapot, the copy's pink and green on
  // it, the white read-out in the lower-left corner.
  test('shows the textured teapot with its read-out, and Escape ends it', () => withProgram('Mirrorcopy', async (page) => {
    const frame = await page.captureUntil(teapotShown, { what: 'the teapot' });
    assert.equal(frame.width, 800);
    assert.equal(frame.height, 600);
    for (const [x, y] of [[10, 10], [790, 10], [790, 590], [400, 10], [128, 472], [40, 400]]) {
      assert.ok(colours.near(frame.pixel(x, y), colours.teapotBackground, 2), `${x}, ${y}: ${frame.pixel(x, y)}`);
    }
    assert.ok(frame.count(colours.pinkish, [230, 220, 570, 440]) > 5000);
    assert.ok(frame.count(colours.greenish, [230, 220, 570, 440]) > 5000);
    assert.ok(frame.count((c) => colours.near(c, [255, 255, 255], 0), [0, 575, 150, 600]) > 100, 'no read-out');
    // Its "FPS=", the same in every read-out whatever the rate, pixel for pixel.
    const top = frame.height - readOut.rows.length;
    const shown = readOut.rows.map((_, r) => Array.from({ length: readOut.prefix },
      (__, x) => (colours.near(frame.pixel(x, top + r), [255, 255, 255], 0) ? 'X' : '.')).join(''));
    assert.deepEqual(shown, readOut.rows.map((row) => row.slice(0, readOut.prefix)));
    await page.expectCleanEnd();
  }));

  test('a left drag turns the teapot', () => withProgram('Mirrorcopy', async (page) => {
    const before = await page.captureUntil(teapotShown, { what: 'the teapot' });
    await page.drag([100, 300], [370, 300]);
    await page.captureUntil((f) => outlineChange(before, f) > 5000, { what: 'the turned teapot' });
    await page.expectCleanEnd();
  }));

  // 3 copies inside the GL, 4 draws into a framebuffer object (WebGL's own,
  // under GL_EXT_framebuffer_object's names), 2 reads back into a texture
  // allocated once: the overlay names each with the copy's cost, the teapot
  // keeps its picture, and H hides the overlay. The cost comes from the
  // browser's timer queries (EXT_disjoint_timer_query), or, in a browser
  // without them, from the CPU's clock after glFinish. The lines' lengths
  // tell them apart: "to texture 0.000 ms, GPU timer" is 30 characters, up
  // to 32 for hundreds of ms, and where the browser names its renderer as
  // SwiftShader, "to texture 0.000 ms, CPU, software GL", 37 to 39; the
  // glFinish line, in the page without timer queries, at least 38.
  const gpuTimer = (f) => {
    const n = lineLength(f, 1);
    return (n >= 'to texture 0.000 ms, GPU timer'.length && n <= 'to texture 000.000 ms, GPU timer'.length) ||
      (n >= 'to texture 0.000 ms, CPU, software GL'.length && n <= 'to texture 000.000 ms, CPU, software GL'.length);
  };
  const cpuTimer = (f) => lineLength(f, 1) >= 'to texture 0.000 ms, CPU with glFinish'.length;
  // Firefox offers no timer queries to pages: there the CPU times the copy.
  for (const { timer, cost, hideExtensions } of [
    { timer: 'the GPU timer', cost: inFirefox ? cpuTimer : gpuTimer, hideExtensions: [] },
    { timer: 'the CPU clock, without timer queries', cost: cpuTimer, hideExtensions: ['EXT_disjoint_timer_query'] }]) {
    const skip = hideExtensions.length ? chromiumOnly('a WebGL without EXT_disjoint_timer_query') : false;
    test(`keys choose the copy path, timed by ${timer}, and H hides the overlay`, { skip }, () => withProgram('Mirrorcopy', async (page) => {
      if (inFirefox) {
        assert.equal(await page.page.evaluate(`!!document.createElement('canvas').getContext('webgl').getExtension('EXT_disjoint_timer_query')`),
          false, 'Firefox now offers timer queries: this test should expect the GPU timer there');
      }
      await page.captureUntil(teapotShown, { what: 'the teapot' });
      for (const [key, line] of [['3', '3: glCopyTexSubImage2D'], ['4', '4: Framebuffer object'],
                                 ['2', '2: glTexSubImage2D from glReadPixels'], ['1', '1: glTexImage2D from glReadPixels']]) {
        await page.key(key);
        await page.captureUntil((f) => lineLength(f, 0) === line.length && teapotShown(f) && cost(f),
          { what: `path ${key} and its cost` });
      }
      await page.key('H');
      assert.ok(teapotShown(await page.captureUntil(noOverlay, { what: 'the overlay hidden' })));
      assert.deepEqual(await page.errorLines(), []);
      await page.expectCleanEnd();
    }, { hideExtensions }));
  }

  // P holds the bob ("bob paused: P goes on"): the teapot's picture stays
  // the same; P again lets it go on. Home turns a dragged teapot back
  // ("teapot 0 0, dodecahedron 0 0 deg"). F1 lists the keys, F1 again goes
  // back to the overlay.
  test('P holds the bob, Home turns the teapot back, F1 lists the keys', () => withProgram('Mirrorcopy', async (page) => {
    await page.captureUntil(teapotShown, { what: 'the teapot' });
    const same = (a, b) => sameIn(a, b, [0, 150, 800, 570]);
    await page.key('P');
    const held = await page.captureUntil((f) => lineLength(f, 5) === 'bob paused: P goes on'.length, { what: 'the bob held' });
    await new Promise((resolve) => setTimeout(resolve, 400));
    assert.ok(same(held, await page.capture()), 'the bob moved while held');
    await page.key('P');
    await page.captureUntil((f) => !same(held, f) && lineLength(f, 5) === 0, { what: 'the bob going on' });
    await page.drag([400, 300], [600, 300]);
    await page.captureUntil((f) => lineLength(f, 3) > 'teapot 0 0, dodecahedron 0 0 deg'.length, { what: 'the turned teapot' });
    await page.key('Home');
    await page.captureUntil((f) => lineLength(f, 3) === 'teapot 0 0, dodecahedron 0 0 deg'.length, { what: 'the teapot turned back' });
    await page.key('F1');
    await page.captureUntil((f) => lineLength(f, 0) === 'every key; F1 again hides this'.length, { what: 'the list of keys' });
    await page.key('F1');
    await page.captureUntil((f) => lineLength(f, 0) === '1: glTexImage2D from glReadPixels'.length, { what: 'the overlay again' });
    assert.deepEqual(await page.errorLines(), []);
    await page.expectCleanEnd();
  }));

  // 90 pixels down tip the dodecahedron 30 degrees: less bright green on
  // the teapot, whose outline stays.
  test('a right drag turns the dodecahedron', () => withProgram('Mirrorcopy', async (page) => {
    const before = await page.captureUntil(teapotShown, { what: 'the teapot' });
    const greenBefore = before.count(colours.greenish);
    await page.drag([700, 100], [700, 190], { button: 'right' });
    const after = await page.captureUntil((f) => f.count(colours.greenish) < greenBefore * 0.7, { what: 'less green' });
    assert.ok(outlineChange(before, after) < 200);
    await page.expectCleanEnd();
  }));
});
