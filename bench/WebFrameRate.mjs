// Each program's frame rate in headless Chromium against the native build
// on the same machine, side by side in one run (tools/web-bench runs it):
// rounds of native, then web, for each program, every one on the same CPU
// cores, and one table of medians.
//
// Native: the Linux program (the optimised build-bench/bin) on a private
// Xvfb with Mesa's llvmpipe, the start-up question answered by the
// frame-counting shim (bench/FirstFrameShim.c), swaps counted over the span.
// Web: the program's page (build-web/site) in headless Chromium with WebGL
// on SwiftShader, question answered No, frames counted over the span.
// A page's frames follow the display (requestAnimationFrame, 60 a second in
// headless Chromium), a cap the desktop programs do not have under Xvfb; to
// measure what the program can draw, the page's requestAnimationFrame is
// replaced by one that calls back as soon as the browser is free (a
// MessageChannel message), as a display of unlimited rate would. The
// program itself is unchanged. The capped rate is measured too.
//
//   node bench/WebFrameRate.mjs NATIVE_BIN SHIM_DIR SITE_DIR [--seconds S] [--rounds R] [--cores LIST]
import { spawn } from 'node:child_process';
import path from 'node:path';

import { Browser } from '../testkit/web/browser.mjs';
import { serve } from '../tools/web/server.mjs';
import { readProgramTable } from '../tools/web/site.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');

function options(argv) {
  const [nativeBin, shimDir, siteDir, ...rest] = argv;
  const o = { nativeBin, shimDir, siteDir, seconds: 5, rounds: 3, cores: '0-3' };
  for (let i = 0; i < rest.length; i += 2) {
    const key = rest[i].replace(/^--/, '');
    if (!(key in o) || rest[i + 1] === undefined) throw new Error(`unknown option ${rest[i]}`);
    o[key] = key === 'cores' ? rest[i + 1] : Number(rest[i + 1]);
  }
  if (!nativeBin || !shimDir || !siteDir) {
    throw new Error('usage: node bench/WebFrameRate.mjs NATIVE_BIN SHIM_DIR SITE_DIR [--seconds S] [--rounds R] [--cores LIST]');
  }
  for (const key of ['nativeBin', 'shimDir', 'siteDir']) o[key] = path.resolve(o[key]);
  return o;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// The native program's frames per second over the span.
function nativeRate(o, name) {
  return new Promise((resolve, reject) => {
    const env = {
      ...process.env,
      VELKOR_FRAME_RATE_FD: '3',
      VELKOR_FRAME_RATE_WARMUP_MS: '1000',
      VELKOR_FRAME_RATE_MS: String(o.seconds * 1000),
    };
    // The shim goes into the program alone, not into the X server, by name
    // through the library path (LD_PRELOAD splits at spaces).
    const libraries = o.shimDir + (process.env.LD_LIBRARY_PATH ? `:${process.env.LD_LIBRARY_PATH}` : '');
    const child = spawn('taskset', ['-c', o.cores, path.join(root, 'tools/with-xvfb'), '--screen', '1280x1024x24',
      'env', `LD_LIBRARY_PATH=${libraries}`, 'LD_PRELOAD=libfirst_frame_shim.so', `./${name}`],
      { cwd: o.nativeBin, env, stdio: ['ignore', 'ignore', 'pipe', 'pipe'], detached: true });
    let report = '';
    let errors = '';
    const timer = setTimeout(() => {
      try { process.kill(-child.pid, 'SIGKILL'); } catch { /* gone */ }
    }, (o.seconds + 30) * 1000);
    child.stderr.on('data', (d) => { errors += d; });
    child.stdio[3].on('data', (d) => { report += d; });
    // The shim reports, then the program closes and its X server goes.
    child.once('close', (code) => {
      clearTimeout(timer);
      const [frames, nanoseconds] = report.trim().split(' ').map(Number);
      if (code !== 0 || !(frames > 0)) {
        reject(new Error(`${name} (native) ended with ${code}, reporting "${report.trim()}"\n${errors}`));
      } else {
        resolve(frames / (nanoseconds / 1e9));
      }
    });
    child.once('error', reject);
  });
}

// The page's frames per second over the span. The renderer is SwiftShader
// (what the tests use) or, with renderer 'llvmpipe', Mesa's llvmpipe through
// ANGLE's EGL back end, the native programs' own renderer, with the page
// composited on the CPU, so that the browser's drawing of the page does not
// share the GPU process's thread with the program's. With the display's cap
// lifted, each frame starts once the last one's drawing is done (a
// one-pixel read of the canvas waits for it), as a buffer swap on llvmpipe
// waits for its frame.
async function webRate(o, server, name, { renderer = 'swiftshader', uncapped = true } = {}) {
  const extra = renderer === 'llvmpipe' ? ['--use-angle=gl-egl', '--disable-gpu-compositing'] : [];
  const browser = await Browser.launch({ wrapper: ['taskset', '-c', o.cores], extra });
  try {
    const page = await browser.newPage();
    const counter = `window.benchFrames = 0;
      const realFrame = window.requestAnimationFrame.bind(window);
      const pixel = new Uint8Array(4);
      window.requestAnimationFrame = ${uncapped}
        ? (callback) => { const channel = new MessageChannel();
            channel.port1.onmessage = () => {
              const gl = document.getElementById('canvas').getContext('webgl');
              gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
              window.benchFrames++;
              callback(performance.now());
            };
            channel.port2.postMessage(0); return 1; }
        : (callback) => realFrame((time) => { window.benchFrames++; callback(time); });`;
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: counter });
    await page.goto(`${server.url}${name}.html`);
    await page.waitFor(`document.querySelector('dialog.message-box[open]') !== null`, { what: 'the question' });
    await page.key('Escape');
    await page.waitFor(`document.body.dataset.state === 'running' && !document.getElementById('window').hidden`, { what: 'the window' });
    await new Promise((r) => setTimeout(r, 1000));
    const start = await page.evaluate('[window.benchFrames, performance.now()]');
    await new Promise((r) => setTimeout(r, o.seconds * 1000));
    const end = await page.evaluate('[window.benchFrames, performance.now()]');
    // The renderer's own name, asked once the span is over (the query waits for the GPU).
    renderers[renderer] = await page.evaluate(`(() => {
      const gl = document.getElementById('canvas').getContext('webgl');
      const info = gl.getExtension('WEBGL_debug_renderer_info');
      return gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
    })()`);
    await page.key('Escape');
    await page.waitFor(`document.body.dataset.state === 'ended'`, { what: 'the end' });
    const code = await page.evaluate('document.body.dataset.exitCode');
    if (code !== '0') throw new Error(`${name} (web) ended with ${code}`);
    return (end[0] - start[0]) / ((end[1] - start[1]) / 1000);
  } finally {
    await browser.close();
  }
}

const o = options(process.argv.slice(2));
const programs = readProgramTable(o.nativeBin).map((p) => p.name);
const kinds = ['native', 'swiftshader', 'llvmpipe', 'display'];
const renderers = {};
const results = Object.fromEntries(programs.map((name) => [name, Object.fromEntries(kinds.map((k) => [k, []]))]));
const server = await serve(o.siteDir);
try {
  for (let round = 1; round <= o.rounds; round++) {
    for (const name of programs) {
      process.stderr.write(`web-bench: round ${round} of ${o.rounds}, ${name}\n`);
      const r = results[name];
      r.native.push(await nativeRate(o, name));
      r.swiftshader.push(await webRate(o, server, name, { renderer: 'swiftshader' }));
      r.llvmpipe.push(await webRate(o, server, name, { renderer: 'llvmpipe' }));
      r.display.push(await webRate(o, server, name, { renderer: 'swiftshader', uncapped: false }));
    }
  }
} finally {
  await server.close();
}

const fps = (v) => v.toFixed(1);
console.log('| program | native fps (llvmpipe) | web fps, SwiftShader | ratio | web fps, llvmpipe | ratio | aim | met | web fps at the display\'s rate (SwiftShader) |');
console.log('|---|---|---|---|---|---|---|---|---|');
for (const name of programs) {
  const r = results[name];
  const native = median(r.native);
  const swift = median(r.swiftshader);
  const llvm = median(r.llvmpipe);
  const met = (ratio) => (ratio >= 0.7 ? 'yes' : 'no');
  console.log(`| ${name} | ${fps(native)} | ${fps(swift)} | ${(swift / native).toFixed(2)} | ${fps(llvm)} | ${(llvm / native).toFixed(2)} | >= 0.70 | ` +
    `${met(swift / native)}, ${met(llvm / native)} | ${fps(median(r.display))} |`);
}
console.log(`\n${o.rounds} rounds of ${o.seconds} s each, alternating, medians; every run on cores ${o.cores}.`);
console.log(`WebGL renderers: SwiftShader column ${renderers.swiftshader}; llvmpipe column ${renderers.llvmpipe}.`);
console.log('Every round\'s figure, frames a second:\n');
for (const name of programs) {
  const r = results[name];
  console.log(`- ${name}: ${kinds.map((k) => `${k} ${r[k].map(fps).join(', ')}`).join('; ')}`);
}
