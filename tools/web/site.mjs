// The static site of the browser build: each program's page from the
// program table the build writes (bin/programs.txt), its .js and .wasm,
// its data files packaged into NAME.data for the page's file system (but
// those the texture generator makes, which the page makes itself with the
// generator built for the web, bin/assetgen.js), what the page says of each
// technique with its code (lesson.mjs), the gallery with its pictures, the
// icon, and the service worker that keeps the site for use offline.
// tools/web-build makes build-web/site with it; the tests make sites of
// their own with it (a damaged data file, say).
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { makeIcon } from './icon.mjs';
import { programLesson } from './lesson.mjs';

export const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webDir = path.join(sourceDir, 'site');

// The programs, one record a line: name, width, height, title, data files, summary.
export function readProgramTable(binDir) {
  const text = fs.readFileSync(path.join(binDir, 'programs.txt'), 'utf8');
  return text.split('\n').filter((line) => line && !line.startsWith('#')).map((line) => {
    const [name, width, height, title, dataFiles, summary] = line.split('\t');
    return {
      name,
      width: Number(width),
      height: Number(height),
      title,
      dataFiles: dataFiles ? dataFiles.split(' ').filter(Boolean) : [],
      summary,
    };
  });
}

function escapeHtml(text) {
  return String(text).replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]);
}

function emscriptenRoot() {
  return execFileSync('em-config', ['EMSCRIPTEN_ROOT'], { encoding: 'utf8' }).trim();
}

// Packages files (each { from, as }) into DIR/NAME.data with its loader
// DIR/NAME.data.js; `as` is the file's name in the page's working directory.
export function packageData(name, files, dir) {
  const packager = path.join(emscriptenRoot(), 'tools', 'file_packager');
  const args = [`${name}.data`, '--preload', ...files.map((f) => `${path.resolve(f.from)}@/${f.as}`),
    `--js-output=${name}.data.js`, '--no-node'];
  // The packager reminds every caller to build with a file system (ours
  // are: -sFORCE_FILESYSTEM); what it says is shown only when it fails.
  try {
    execFileSync(packager, args, { cwd: dir, stdio: ['ignore', 'ignore', 'pipe'] });
  } catch (error) {
    throw new Error(`the file packager failed for ${name}: ${error.stderr ? error.stderr.toString() : error.message}`);
  }
}

// The files the texture generator for the page (bin/assetgen.js) writes,
// each { name, bytes }: it is run under node, as the page runs it.
export async function generatedFiles(binDir) {
  const script = path.join(binDir, 'assetgen.js');
  if (!fs.existsSync(script)) return [];
  const { createRequire } = await import('node:module');
  const factory = createRequire(import.meta.url)(path.resolve(script));
  const generator = await factory({ print: () => {}, printErr: (text) => console.error(`assetgen: ${text}`),
    wasmBinary: fs.readFileSync(path.join(binDir, 'assetgen.wasm')) });
  generator.FS.mkdir('/out');
  const code = generator.callMain(['/out']);
  if (code) throw new Error(`the page's texture generator failed (exit code ${code})`);
  return generator.FS.readdir('/out').filter((n) => n !== '.' && n !== '..')
    .map((name) => ({ name, bytes: Buffer.from(generator.FS.readFile(`/out/${name}`)) }));
}

// JSON inside a <script> element: nothing in it may close the element.
function scriptJson(value) {
  return JSON.stringify(value).replace(/</g, '\\u003c');
}

// The key buttons of a program, from its key table (none without one).
function controls(keys) {
  return keys.map((k) => `<button type="button" class="key" data-key="${k.code}" aria-keyshortcuts="${escapeHtml(k.label)}"` +
    ` title="${escapeHtml(k.does || k.name)}"><kbd>${escapeHtml(k.label)}</kbd> <span>${escapeHtml(k.name)}</span></button>`).join('\n      ');
}

// The page of one program; dataScript names its data loader, or nothing;
// extra: { lesson, keys, load (file -> bytes), generated (names) }.
export function programPage(program, dataScript, extra = {}) {
  const template = fs.readFileSync(path.join(webDir, 'program.html'), 'utf8');
  const lesson = extra.lesson || { canvas: `${program.name}'s window`, input: [], techniques: [] };
  const values = {
    NAME: escapeHtml(program.name),
    TITLE: escapeHtml(program.title),
    WIDTH: String(program.width),
    HEIGHT: String(program.height),
    SUMMARY: escapeHtml(program.summary),
    CANVAS_LABEL: escapeHtml(lesson.canvas),
    INPUT_ROWS: lesson.input.map(([input, does]) => `<tr><td>${escapeHtml(input)}</td><td>${escapeHtml(does)}</td></tr>`).join('\n          '),
    CONTROLS: controls(extra.keys || []),
    LESSON: scriptJson({ techniques: lesson.techniques, load: extra.load || {}, generated: extra.generated || [] }),
    GENERATOR_SCRIPT: extra.generated && extra.generated.length ? '<script src="assetgen.js"></script>' : '',
    DATA_SCRIPT: dataScript ? `<script src="${escapeHtml(dataScript)}"></script>` : '',
  };
  return template.replace(/\{\{([A-Z_]+)\}\}/g, (whole, key) => {
    if (!(key in values)) throw new Error(`program.html: no value for ${whole}`);
    return values[key];
  });
}

function copy(from, to) {
  fs.mkdirSync(path.dirname(to), { recursive: true });
  fs.copyFileSync(from, to);
}

// The gallery names every program of the table once, with its picture.
function checkGallery(programs) {
  const gallery = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8');
  const listed = [...gallery.matchAll(/data-program="([^"]+)"/g)].map((m) => m[1]);
  for (const program of programs) {
    if (!listed.includes(program.name)) throw new Error(`the gallery (site/index.html) has no entry for ${program.name}`);
  }
  for (const name of listed) {
    if (!programs.some((p) => p.name === name)) throw new Error(`the gallery lists ${name}, which is no program`);
  }
}

// The site's files below siteDir, as the service worker names them.
function siteFiles(siteDir, below = '') {
  return fs.readdirSync(path.join(siteDir, below), { withFileTypes: true }).flatMap((entry) => {
    const name = below ? `${below}/${entry.name}` : entry.name;
    return entry.isDirectory() ? siteFiles(siteDir, name) : [name];
  }).sort();
}

// The service worker: every file of the site kept in a cache named after
// the build (a hash of the files), so that after one visit the site works
// without the network, and a new build replaces the cache.
function writeServiceWorker(siteDir) {
  const files = siteFiles(siteDir);
  const hash = crypto.createHash('sha256');
  for (const file of files) hash.update(file).update(fs.readFileSync(path.join(siteDir, file)));
  const cache = `velkor-${hash.digest('hex').slice(0, 16)}`;
  const worker = fs.readFileSync(path.join(webDir, 'sw.js'), 'utf8')
    .replace('{{CACHE}}', JSON.stringify(cache))
    .replace('{{FILES}}', JSON.stringify(['./', ...files]));
  fs.writeFileSync(path.join(siteDir, 'sw.js'), worker);
  return cache;
}

// Writes the site for the programs in binDir into siteDir. dataDir, when
// given, is where the programs' data files are taken from instead of binDir;
// only, when given, limits the site to those programs; programs, when
// given, are the records to use instead of binDir's table (the tests' probe
// programs), and no gallery is written. version is the one the gallery names.
// generate: whether the pages make the generator's files themselves (by
// default when the build has the generator for the page and dataDir is
// binDir; a site of damaged copies packages every file it is given).
export async function buildSite({ binDir, siteDir, dataDir = binDir, only = null, programs: records = null,
                                  version = 'unversioned', generate = dataDir === binDir }) {
  const programs = (records || readProgramTable(binDir)).filter((p) => !only || only.includes(p.name));
  fs.rmSync(siteDir, { recursive: true, force: true });
  fs.mkdirSync(siteDir, { recursive: true });
  const generated = generate ? await generatedFiles(binDir) : [];
  // The page's files must be the build's, byte for byte.
  for (const file of generated) {
    const built = path.join(binDir, file.name);
    if (fs.existsSync(built) && !fs.readFileSync(built).equals(file.bytes)) {
      throw new Error(`the page's generator makes ${file.name} unlike the build's (${built})`);
    }
  }
  const keyTable = readKeyTable(binDir);
  let generatorCopied = false;
  for (const program of programs) {
    for (const ext of ['.js', '.wasm']) copy(path.join(binDir, program.name + ext), path.join(siteDir, program.name + ext));
    let dataScript = null;
    const made = generated.filter((f) => program.dataFiles.includes(f.name)).map((f) => f.name);
    const packaged = program.dataFiles.filter((f) => !made.includes(f));
    if (packaged.length > 0) {
      const files = packaged.map((file) => ({ from: path.join(dataDir, file), as: file }));
      for (const file of files) {
        if (!fs.existsSync(file.from)) throw new Error(`${program.name} reads ${file.as}, which is not in ${dataDir}`);
      }
      packageData(program.name, files, siteDir);
      dataScript = `${program.name}.data.js`;
    }
    if (made.length > 0 && !generatorCopied) {
      for (const ext of ['.js', '.wasm']) copy(path.join(binDir, 'assetgen' + ext), path.join(siteDir, 'assetgen' + ext));
      generatorCopied = true;
    }
    // What the page loads, for its progress bar.
    const loaded = [`${program.name}.js`, `${program.name}.wasm`, ...(dataScript ? [`${program.name}.data`] : []),
      ...(made.length ? ['assetgen.js', 'assetgen.wasm'] : [])];
    const load = Object.fromEntries(loaded.map((f) => [f, fs.statSync(path.join(siteDir, f)).size]));
    const lesson = records ? null : programLesson(program, binDir, undefined, keyTable[program.name] || []);
    fs.writeFileSync(path.join(siteDir, `${program.name}.html`),
      programPage(program, dataScript, { lesson, keys: keyTable[program.name] || [], load, generated: made }));
  }
  for (const file of ['page.css', 'page.js']) copy(path.join(webDir, file), path.join(siteDir, file));
  fs.writeFileSync(path.join(siteDir, 'favicon.ico'), makeIcon(path.join(sourceDir, 'docs', 'brightfold.png')));
  if (!only && !records) {
    checkGallery(programs);
    const gallery = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8')
      .replace(/\{\{KEYS (\w+)\}\}/g, (whole, name) => (keyTable[name] || []).map((k) =>
        `<tr><td><kbd>${escapeHtml(k.label)}</kbd></td><td>${escapeHtml(k.name)}: ${escapeHtml(k.does)}</td></tr>`).join('\n      '));
    fs.writeFileSync(path.join(siteDir, 'index.html'), gallery.replaceAll('{{VERSION}}', escapeHtml(version)));
    for (const program of programs) {
      const picture = `${program.name.toLowerCase()}.png`;
      copy(path.join(sourceDir, 'docs', picture), path.join(siteDir, 'pictures', picture));
    }
  }
  writeServiceWorker(siteDir);
  return programs;
}

// Each program's keys as the build writes them beside the program table
// (bin/keys.json, from the programs' input tables): { PROGRAM: [{ code,
// label, name, does }] }, or {} without it.
export function readKeyTable(binDir) {
  const file = path.join(binDir, 'keys.json');
  if (!fs.existsSync(file)) return {};
  const table = JSON.parse(fs.readFileSync(file, 'utf8'));
  const programs = table.programs || table;
  return Object.fromEntries(Object.entries(programs).map(([name, entry]) => [name, (entry.keys || entry)
    .filter((k) => k.code !== 27)  // Escape ends the run: the window's close button is the page's way
    .map((k) => ({ code: k.code, label: k.label, name: k.name, does: k.does }))]));
}
