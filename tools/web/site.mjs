// The static site of the browser build: each program's page from the
// program table the build writes (bin/programs.txt), its .js and .wasm,
// its data files packaged into NAME.data for the page's file system, and
// the gallery with its pictures. tools/web-build makes build-web/site with
// it; the tests make sites of their own with it (a damaged data file, say).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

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

// The page of one program; dataScript names its data loader, or nothing.
export function programPage(program, dataScript) {
  const template = fs.readFileSync(path.join(webDir, 'program.html'), 'utf8');
  const values = {
    NAME: escapeHtml(program.name),
    TITLE: escapeHtml(program.title),
    WIDTH: String(program.width),
    HEIGHT: String(program.height),
    SUMMARY: escapeHtml(program.summary),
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

// Writes the site for the programs in binDir into siteDir. dataDir, when
// given, is where the programs' data files are taken from instead of binDir;
// only, when given, limits the site to those programs; programs, when
// given, are the records to use instead of binDir's table (the tests' probe
// programs), and no gallery is written. version is the one the gallery names.
export function buildSite({ binDir, siteDir, dataDir = binDir, only = null, programs: records = null, version = 'unversioned' }) {
  const programs = (records || readProgramTable(binDir)).filter((p) => !only || only.includes(p.name));
  fs.rmSync(siteDir, { recursive: true, force: true });
  fs.mkdirSync(siteDir, { recursive: true });
  for (const program of programs) {
    for (const ext of ['.js', '.wasm']) copy(path.join(binDir, program.name + ext), path.join(siteDir, program.name + ext));
    let dataScript = null;
    if (program.dataFiles.length > 0) {
      const files = program.dataFiles.map((file) => ({ from: path.join(dataDir, file), as: file }));
      for (const file of files) {
        if (!fs.existsSync(file.from)) throw new Error(`${program.name} reads ${file.as}, which is not in ${dataDir}`);
      }
      packageData(program.name, files, siteDir);
      dataScript = `${program.name}.data.js`;
    }
    fs.writeFileSync(path.join(siteDir, `${program.name}.html`), programPage(program, dataScript));
  }
  for (const file of ['page.css', 'page.js']) copy(path.join(webDir, file), path.join(siteDir, file));
  if (!only && !records) {
    checkGallery(programs);
    const gallery = fs.readFileSync(path.join(webDir, 'index.html'), 'utf8');
    fs.writeFileSync(path.join(siteDir, 'index.html'), gallery.replaceAll('{{VERSION}}', escapeHtml(version)));
    for (const program of programs) {
      const picture = `${program.name.toLowerCase()}.png`;
      copy(path.join(sourceDir, 'docs', picture), path.join(siteDir, 'pictures', picture));
    }
  }
  return programs;
}
