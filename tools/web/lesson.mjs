// What a program's page says of each technique beside its window: the
// sentences of site/lessons.json and the technique's code, taken at build
// time from the file the program uses, never copied by hand. A shader's
// section keeps the lines the program compiles for that technique: the
// preprocessor's choices worked out with the very lines Brightfold compiles
// it with (bin/techniques.txt, from its technique table).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const sourceDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');

export const lessonsFile = path.join(sourceDir, 'site', 'lessons.json');

export function readLessons() {
  return JSON.parse(fs.readFileSync(lessonsFile, 'utf8'));
}

// Brightfold's techniques: { key, name, start, lines: ["#define ...", ...] }.
export function readTechniqueTable(binDir) {
  const file = path.join(binDir, 'techniques.txt');
  if (!fs.existsSync(file)) return [];
  return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l && !l.startsWith('#')).map((line) => {
    const [key, name, start, lines] = line.split('\t');
    return { key, name, start: start === '1', lines: lines.split('; ').filter(Boolean) };
  });
}

// The value of a preprocessor condition, with defined() read from the set.
function condition(text, defined, where) {
  const expression = text
    .replace(/defined\s*\(\s*(\w+)\s*\)/g, (m, name) => (defined.has(name) ? '1' : '0'))
    .replace(/defined\s+(\w+)/g, (m, name) => (defined.has(name) ? '1' : '0'))
    .replace(/\b[A-Za-z_]\w*\b/g, '0');
  if (!/^[\d\s()!&|+\-*=<>]*$/.test(expression)) throw new Error(`${where}: a condition this reader cannot work out: ${text}`);
  return Boolean(Function(`"use strict"; return (${expression});`)());
}

// The lines a GLSL compiler keeps of source with the given lines after its
// #version: [{ number, text }] of the lines outside preprocessor directives
// whose conditions hold, numbered as in the file.
export function compiledLines(source, defineLines, where) {
  const defined = new Set(defineLines.map((l) => l.match(/^#define\s+(\w+)/)).filter(Boolean).map((m) => m[1]));
  const stack = [];  // { active, taken } per open #if
  const active = () => stack.every((s) => s.active);
  const kept = [];
  source.split('\n').forEach((text, index) => {
    const number = index + 1;
    const directive = text.match(/^\s*#\s*(\w+)\s*(.*)$/);
    if (!directive) {
      if (active()) kept.push({ number, text });
      return;
    }
    const [, word, rest] = directive;
    const outer = stack.slice(0, -1).every((s) => s.active);
    switch (word) {
    case 'if': case 'ifdef': case 'ifndef': {
      const enclosing = active();
      const holds = word === 'if' ? condition(rest, defined, `${where}:${number}`)
        : (word === 'ifdef') === defined.has(rest.trim().split(/\s/)[0]);
      stack.push({ active: enclosing && holds, taken: holds, enclosing });
      break;
    }
    case 'elif': {
      const top = stack[stack.length - 1];
      if (!top) throw new Error(`${where}:${number}: #elif without #if`);
      const holds = !top.taken && condition(rest, defined, `${where}:${number}`);
      top.active = top.enclosing && holds;
      top.taken = top.taken || holds;
      break;
    }
    case 'else': {
      const top = stack[stack.length - 1];
      if (!top) throw new Error(`${where}:${number}: #else without #if`);
      top.active = top.enclosing && !top.taken;
      top.taken = true;
      break;
    }
    case 'endif':
      if (!stack.pop()) throw new Error(`${where}:${number}: #endif without #if`);
      break;
    case 'define':
      if (active()) defined.add(rest.trim().split(/\s/)[0]);
      break;
    case 'undef':
      if (active()) defined.delete(rest.trim());
      break;
    case 'error':
      if (active()) throw new Error(`${where}:${number}: the technique's lines reach #error ${rest}`);
      break;
    default:
      void outer;  // #version, #extension, #pragma: not part of a section
    }
  });
  if (stack.length) throw new Error(`${where}: an #if is never closed`);
  return kept;
}

// Does the line end a region? "^TEXT" asks for the whole line to be TEXT.
function endsAt(text, to) {
  return to.startsWith('^') ? text.trimEnd() === to.slice(1) : text.includes(to);
}

// One region of a file: the line numbers from the first line holding
// `from` to the first line after it that ends it, or to the file's end.
export function region(text, { from, to }, where) {
  const lines = text.split('\n');
  const start = lines.findIndex((l) => l.includes(from));
  if (start < 0) throw new Error(`${where}: no line holds "${from}"`);
  let end = lines.length - 1;
  if (to) {
    end = lines.findIndex((l, i) => i > start && endsAt(l, to));
    if (end < 0) throw new Error(`${where}: no line after "${from}" holds "${to}"`);
  }
  return [start + 1, end + 1];
}

// The lines within the numbers, runs of blank lines read as one, none at
// either end.
function within(lines, [first, last]) {
  const picked = lines.filter((l) => l.number >= first && l.number <= last);
  const kept = picked.filter((l, i) => l.text.trim() !== '' || (i > 0 && picked[i - 1].text.trim() !== ''));
  while (kept.length && kept[kept.length - 1].text.trim() === '') kept.pop();
  return kept;
}

// Where a file the lessons name is: a program's data file beside the
// program (what its page's file system holds), anything else in the tree.
function locate(file, program, binDir) {
  return program.dataFiles.includes(file) ? path.join(binDir, file) : path.join(sourceDir, file);
}

// The page's lesson for one program: { canvas, input, start, techniques:
// [{ key, name, text, code: [{ file, inPage, lines: [{ number, text }] }] }] }.
// A technique's name is Brightfold's technique table's, or the key table's
// (keys: [{ label, name }]).
export function programLesson(program, binDir, lessons = readLessons(), keys = []) {
  const lesson = lessons[program.name];
  if (!lesson) throw new Error(`site/lessons.json has nothing for ${program.name}`);
  const table = program.name === 'Brightfold' ? readTechniqueTable(binDir) : [];
  const techniques = Object.entries(lesson.techniques).map(([key, entry]) => {
    const row = table.find((t) => t.key === key);
    const code = entry.code.map((part) => {
      const where = `${program.name} ${key}: ${part.file}`;
      const file = locate(part.file, program, binDir);
      if (!fs.existsSync(file)) throw new Error(`${where}: no such file (${file})`);
      const text = fs.readFileSync(file, 'utf8');
      let lines;
      if (part.compiled) {
        if (!row) throw new Error(`${where}: no line for key ${key} in bin/techniques.txt`);
        lines = compiledLines(text, row.lines, where);
      } else {
        lines = text.split('\n').map((t, i) => ({ number: i + 1, text: t }));
      }
      const kept = within(lines, region(text, part, where));
      if (kept.length === 0) throw new Error(`${where}: the region holds no line the program compiles`);
      return { file: part.file, inPage: program.dataFiles.includes(part.file), compiled: !!part.compiled, lines: kept };
    });
    const keyRow = keys.find((k) => k.label === key);
    const name = row ? row.name : keyRow ? keyRow.name : null;
    return { key, name, start: row ? row.start : !!entry.start, text: entry.text, code };
  });
  return { canvas: lesson.canvas, input: lesson.input, techniques };
}
