// Each program's frame rate in headless Chromium against the native build
// on the same machine, side by side in one run (tools/web-bench runs it):
// rounds of native, then web, for each program, every one on the same CPU
// cores, and tables of medians; and, in the same rounds, an empty WebGL
// page of each program's size beside the native empty frame, so that what
// the browser's own frame costs is measured, not assumed.
//
// Native: the Linux program (the optimised build-bench/bin) on a private
// Xvfb with Mesa's llvmpipe, the start-up question answered by the
// frame-counting shim (bench/FirstFrameShim.c), swaps counted over the span;
// the native empty frame is bench_frames' Frame/empty/WxH (a clear and a
// swap) on the same Xvfb set-up.
// Web: the program's page (build-web/site) in headless Chromium, question
// answered No, frames counted over the span, in four set-ups:
//   swiftshader      WebGL on SwiftShader, asked for (as the tests run),
//                    the page composited on the GPU process's SwiftShader
//   swiftshader-cpu  the same WebGL with the page composited and rastered
//                    on the CPU (--disable-gpu-compositing,
//                    --disable-gpu-rasterization): what Chromium chooses
//                    itself when SwiftShader is not asked for (its WebGL on
//                    SwiftShader all the same), as DevTools' SystemInfo says
//   llvmpipe         WebGL on Mesa's llvmpipe, the native programs' own
//                    renderer (ANGLE's EGL back end), composited on the CPU
//   display          SwiftShader at the display's rate (below)
// A page's frames follow the display (requestAnimationFrame, 60 a second in
// headless Chromium), a cap the desktop programs do not have under Xvfb; to
// measure what the program can draw, the page's requestAnimationFrame is
// replaced by one that calls back as soon as the last frame's drawing is
// done (a one-pixel read of the canvas waits for it, as a swap on llvmpipe
// waits for its frame). The program itself is unchanged. The capped rate is
// measured too. The empty page is a canvas of the program's size with the
// programs' context attributes, cleared every frame through the same loop.
//
//   node bench/WebFrameRate.mjs NATIVE_BIN BENCH_DIR SITE_DIR [--seconds S] [--rounds R] [--cores LIST]
//                               [--programs A,B] [--check]
// BENCH_DIR holds the shim and bench_frames. --check (CI's short run) prints
// the tables and exits with 1 unless every figure is a positive rate.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { Browser } from '../testkit/web/browser.mjs';
import { serve } from '../tools/web/server.mjs';
import { readProgramTable } from '../tools/web/site.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');

function options(argv) {
  const [nativeBin, benchDir, siteDir, ...rest] = argv;
  const o = { nativeBin, benchDir, siteDir, seconds: 5, rounds: 3, cores: '0-3', programs: '', check: false };
  for (let i = 0; i < rest.length; i++) {
    const key = rest[i].replace(/^--/, '');
    if (key === 'check') {
      o.check = true;
      continue;
    }
    if (!(key in o) || rest[i + 1] === undefined) throw new Error(`unknown option ${rest[i]}`);
    o[key] = key === 'cores' || key === 'programs' ? rest[i + 1] : Number(rest[i + 1]);
    i++;
  }
  if (!nativeBin || !benchDir || !siteDir || !(o.seconds > 0) || !(o.rounds >= 1)) {
    throw new Error('usage: node bench/WebFrameRate.mjs NATIVE_BIN BENCH_DIR SITE_DIR [--seconds S] [--rounds R] ' +
      '[--cores LIST] [--programs A,B] [--check]');
  }
  for (const key of ['nativeBin', 'benchDir', 'siteDir']) o[key] = path.resolve(o[key]);
  return o;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// A child on the run's cores under a private Xvfb; resolves to its exit
// code and what it wrote on descriptor 3, killed if it outlives the span.
function runNative(o, args, { cwd, env }) {
  return new Promise((resolve, reject) => {
    const child = spawn('taskset', ['-c', o.cores, path.join(root, 'tools/with-xvfb'), '--screen', '1280x1024x24', ...args],
      { cwd, env: { ...process.env, ...env }, stdio: ['ignore', 'ignore', 'pipe', 'pipe'], detached: true });
    let report = '';
    let errors = '';
    const timer = setTimeout(() => {
      try { process.kill(-child.pid, 'SIGKILL'); } catch { /* gone */ }
    }, (o.seconds + 60) * 1000);
    child.stderr.on('data', (d) => { errors += d; });
    child.stdio[3].on('data', (d) => { report += d; });
    child.once('close', (code) => {
      clearTimeout(timer);
      resolve({ code, report: report.trim(), errors });
    });
    child.once('error', reject);
  });
}

// The native program's frames per second over the span.
async function nativeRate(o, name) {
  // The shim goes into the program alone, not into the X server, by name
  // through the library path (LD_PRELOAD splits at spaces).
  const libraries = o.benchDir + (process.env.LD_LIBRARY_PATH ? `:${process.env.LD_LIBRARY_PATH}` : '');
  const { code, report, errors } = await runNative(o,
    ['env', `LD_LIBRARY_PATH=${libraries}`, 'LD_PRELOAD=libfirst_frame_shim.so', `./${name}`], {
      cwd: o.nativeBin,
      env: { VELKOR_FRAME_RATE_FD: '3', VELKOR_FRAME_RATE_WARMUP_MS: '1000', VELKOR_FRAME_RATE_MS: String(o.seconds * 1000) },
    });
  const [frames, nanoseconds] = report.split(' ').map(Number);
  if (code !== 0 || !(frames > 0)) throw new Error(`${name} (native) ended with ${code}, reporting "${report}"\n${errors}`);
  return frames / (nanoseconds / 1e9);
}

// The native empty frame of a size, bench_frames' own benchmark, in frames a second.
async function nativeEmptyRate(o, [width, height]) {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'velkor-web-bench-')), 'empty.json');
  try {
    const { code, errors } = await runNative(o, [path.join(o.benchDir, 'bench_frames'),
      `--benchmark_filter=^Frame/empty/${width}x${height}/`, `--benchmark_min_time=${o.seconds}`,
      `--benchmark_out=${out}`, '--benchmark_out_format=json'], { cwd: o.nativeBin, env: { LP_NUM_THREADS: '2' } });
    const text = code === 0 && fs.existsSync(out) ? fs.readFileSync(out, 'utf8') : '';
    const run = text ? JSON.parse(text).benchmarks.find((b) => !b.error_occurred) : null;
    if (!run) throw new Error(`the native empty frame of ${width} x ${height} did not run (${code})\n${errors}`);
    const unit = { ns: 1e-9, us: 1e-6, ms: 1e-3, s: 1 }[run.time_unit || 'ns'];
    return 1 / (run.real_time * unit);
  } finally {
    fs.rmSync(path.dirname(out), { recursive: true, force: true });
  }
}

const setups = {
  swiftshader: { extra: [] },
  'swiftshader-cpu': { extra: ['--disable-gpu-compositing', '--disable-gpu-rasterization'] },
  llvmpipe: { extra: ['--use-angle=gl-egl', '--disable-gpu-compositing'] },
  display: { extra: [], capped: true },
};

// What each set-up ran on: the WebGL renderer and Chromium's compositing.
const renderers = {};

// The empty page: a canvas of the size with the programs' context
// attributes (platform/web/GlContext.cpp), cleared every frame through the
// page's requestAnimationFrame.
function emptyPage([width, height]) {
  return `<!doctype html><meta charset="utf-8"><title>empty</title><body style="margin:0">
<canvas id="canvas" width="${width}" height="${height}"></canvas>
<script>
const gl = document.getElementById('canvas').getContext('webgl', { alpha: false, depth: true, stencil: false,
  antialias: false, premultipliedAlpha: true, preserveDrawingBuffer: false });
gl.clearColor(0.2, 0.2, 0.2, 1);
document.body.dataset.state = 'running';
const frame = () => { gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT); requestAnimationFrame(frame); };
requestAnimationFrame(frame);
</script>`;
}

// The page's frames per second over the span: a program's page (name) or
// the empty page of a size.
async function webRate(o, server, setupName, { name = null, size = null }) {
  const setup = setups[setupName];
  const browser = await Browser.launch({ wrapper: ['taskset', '-c', o.cores], extra: setup.extra });
  try {
    const page = await browser.newPage();
    const counter = `window.benchFrames = 0;
      const realFrame = window.requestAnimationFrame.bind(window);
      const pixel = new Uint8Array(4);
      window.requestAnimationFrame = ${!setup.capped}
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
    if (name) {
      await page.goto(`${server.url}${name}.html`);
      await page.waitFor(`document.querySelector('dialog.message-box[open]') !== null`, { what: 'the question' });
      await page.key('Escape');
      await page.waitFor(`document.body.dataset.state === 'running' && !document.getElementById('window').hidden`, { what: 'the window' });
    } else {
      await page.goto(`${server.url}bench-empty-${size[0]}x${size[1]}.html`);
    }
    await new Promise((r) => setTimeout(r, 1000));
    const start = await page.evaluate('[window.benchFrames, performance.now()]');
    await new Promise((r) => setTimeout(r, o.seconds * 1000));
    const end = await page.evaluate('[window.benchFrames, performance.now()]');
    if (!renderers[setupName]) {
      // The renderer's own name, asked once the span is over (the query
      // waits for the GPU), and the compositing Chromium took.
      const renderer = await page.evaluate(`(() => {
        const gl = document.getElementById('canvas').getContext('webgl');
        const info = gl.getExtension('WEBGL_debug_renderer_info');
        return gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
      })()`);
      const info = await browser.send('SystemInfo.getInfo');
      const status = info.gpu.featureStatus;
      renderers[setupName] = `${renderer}, gpu_compositing ${status.gpu_compositing}, rasterization ${status.rasterization}`;
    }
    if (name) {
      await page.key('Escape');
      await page.waitFor(`document.body.dataset.state === 'ended'`, { what: 'the end' });
      const code = await page.evaluate('document.body.dataset.exitCode');
      if (code !== '0') throw new Error(`${name} (web) ended with ${code}`);
    }
    return (end[0] - start[0]) / ((end[1] - start[1]) / 1000);
  } finally {
    await browser.close();
  }
}

const o = options(process.argv.slice(2));
const table = readProgramTable(o.nativeBin);
const wanted = o.programs ? o.programs.split(',') : table.map((p) => p.name);
const programs = table.filter((p) => wanted.includes(p.name));
if (programs.length !== wanted.length) throw new Error(`no such program among ${table.map((p) => p.name).join(', ')}`);
const sizes = [...new Map(programs.map((p) => [`${p.width}x${p.height}`, [p.width, p.height]])).values()];
const emptyName = ([w, h]) => `empty page ${w} x ${h}`;
const kinds = ['native', ...Object.keys(setups)];
const rows = [...programs.map((p) => p.name), ...sizes.map(emptyName)];
const results = Object.fromEntries(rows.map((row) => [row, Object.fromEntries(kinds.map((k) => [k, []]))]));
const pages = Object.fromEntries(sizes.map((s) => [`/bench-empty-${s[0]}x${s[1]}.html`, emptyPage(s)]));
const server = await serve(o.siteDir, 0, pages);
try {
  for (let round = 1; round <= o.rounds; round++) {
    for (const size of sizes) {
      process.stderr.write(`web-bench: round ${round} of ${o.rounds}, ${emptyName(size)}\n`);
      const r = results[emptyName(size)];
      r.native.push(await nativeEmptyRate(o, size));
      for (const setup of Object.keys(setups)) r[setup].push(await webRate(o, server, setup, { size }));
    }
    for (const { name } of programs) {
      process.stderr.write(`web-bench: round ${round} of ${o.rounds}, ${name}\n`);
      const r = results[name];
      r.native.push(await nativeRate(o, name));
      for (const setup of Object.keys(setups)) r[setup].push(await webRate(o, server, setup, { name }));
    }
  }
} finally {
  await server.close();
}

const fps = (v) => v.toFixed(1);
const ms = (v) => v.toFixed(2);
const medianOf = (row, kind) => median(results[row][kind]);
console.log('| program | native fps (llvmpipe) | web fps, SwiftShader | ratio | web fps, SwiftShader composited on the CPU | ratio | ' +
  'web fps, llvmpipe | ratio | aim | met | web fps at the display\'s rate (SwiftShader) |');
console.log('|---|---|---|---|---|---|---|---|---|---|---|');
for (const row of rows) {
  const native = medianOf(row, 'native');
  const web = ['swiftshader', 'swiftshader-cpu', 'llvmpipe'].map((k) => medianOf(row, k));
  const program = !row.startsWith('empty page');
  const met = web.map((v) => (v / native >= 0.7 ? 'yes' : 'no')).join(', ');
  console.log(`| ${row} | ${fps(native)} | ${web.map((v) => `${fps(v)} | ${(v / native).toFixed(2)}`).join(' | ')} | ` +
    `${program ? '>= 0.70' : ''} | ${program ? met : ''} | ${fps(medianOf(row, 'display'))} |`);
}

// Each frame less the empty frame of its size, on each renderer: what the
// program's own drawing costs there, the browser's frame taken out.
console.log('\nMilliseconds a frame over the empty frame of the same size (medians), and that share of the frame:\n');
console.log('| program | native (llvmpipe) | SwiftShader | SwiftShader composited on the CPU | llvmpipe |');
console.log('|---|---|---|---|---|');
for (const { name, width, height } of programs) {
  const cells = ['native', 'swiftshader', 'swiftshader-cpu', 'llvmpipe'].map((kind) => {
    const frame = 1000 / medianOf(name, kind);
    const empty = 1000 / medianOf(emptyName([width, height]), kind);
    return `${ms(frame - empty)} of ${ms(frame)}`;
  });
  console.log(`| ${name} | ${cells.join(' | ')} |`);
}

console.log(`\n${o.rounds} rounds of ${o.seconds} s each, alternating, medians; every run on cores ${o.cores}.`);
console.log(`WebGL set-ups: ${Object.keys(setups).map((k) => `${k}: ${renderers[k]}`).join('; ')}.`);
console.log('Every round\'s figure, frames a second:\n');
for (const row of rows) {
  const r = results[row];
  console.log(`- ${row}: ${kinds.map((k) => `${k} ${r[k].map(fps).join(', ')}`).join('; ')}`);
}
if (o.check) {
  const bad = rows.flatMap((row) => kinds.filter((k) => !results[row][k].every((v) => Number.isFinite(v) && v > 0))
    .map((k) => `${row} (${k})`));
  if (bad.length) {
    console.error(`web-bench: no frame rate for ${bad.join(', ')}`);
    process.exit(1);
  }
}
