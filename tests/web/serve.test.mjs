// tools/web-serve: it prints the address it serves the site on, serves the
// site's files with their types, nothing outside the site, and stops on
// SIGTERM; it compresses with gzip for a client that takes it, and answers
// a copy the client still has with 304 and no body.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { test } from 'node:test';
import zlib from 'node:zlib';

import { serve } from '../../tools/web/server.mjs';

import { siteDir } from '../support/web/program-page.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'],
        headers: response.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

// The raw request line, as a client that does not tidy its path sends it.
function getRaw(port, target) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: target, method: 'GET' }, (response) => {
      response.resume();
      response.on('end', () => resolve(response.statusCode));
    });
    request.on('error', reject);
    request.end();
  });
}

test('web-serve serves the site on 127.0.0.1 and nothing outside it', async () => {
  // The script serves build-web/site of its own tree; the test's site is the one ctest names.
  const child = spawn('node', [path.join(root, 'tools/web/serve.mjs'), siteDir, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
  try {
    const address = await new Promise((resolve, reject) => {
      let text = '';
      child.stdout.on('data', (d) => {
        text += d;
        const found = text.match(/at (http:\/\/127\.0\.0\.1:(\d+)\/)/);
        if (found) resolve(found[1]);
      });
      child.once('exit', (code) => reject(new Error(`web-serve ended with ${code}`)));
    });
    const index = await get(address);
    assert.equal(index.status, 200);
    assert.match(index.type, /^text\/html/);
    assert.match(index.body.toString(), /Velkor texturing demos/);
    // The gallery names the release it belongs to.
    assert.ok(process.env.VELKOR_VERSION, 'VELKOR_VERSION is not set');
    assert.ok(index.body.toString().includes(`<p class="version">Velkor ${process.env.VELKOR_VERSION}</p>`));
    const wasm = await get(address + 'Mirrorcopy.wasm');
    assert.equal(wasm.status, 200);
    assert.equal(wasm.type, 'application/wasm');
    assert.equal((await get(address + 'no-such-file.js')).status, 404);
    const port = Number(new URL(address).port);
    for (const target of ['/../../../etc/passwd', '/%2e%2e/%2e%2e/etc/passwd', '/..%2f..%2fetc/passwd']) {
      assert.ok([403, 404].includes(await getRaw(port, target)), target);
    }
  } finally {
    child.kill('SIGTERM');
  }
  const code = await new Promise((resolve) => (child.exitCode !== null ? resolve(child.exitCode) : child.once('exit', resolve)));
  assert.equal(code, 0);
});

// Every file as sent is the file: compressed where the client takes gzip
// (and the type gains from it), plain where it does not or asks q=0; a
// copy that is still the file's gets 304 and no body, a changed file 200.
test('web-serve compresses and lets the browser keep what has not changed', async () => {
  const site = fs.mkdtempSync(path.join(siteDir, '..', 'serve-test-'));
  fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>t</title>' + 'brick '.repeat(2000));
  fs.copyFileSync(path.join(siteDir, 'Mirrorcopy.wasm'), path.join(site, 'Mirrorcopy.wasm'));
  fs.copyFileSync(path.join(siteDir, 'pictures', 'mirrorcopy.png'), path.join(site, 'mirrorcopy.png'));
  const server = await serve(site);
  try {
    for (const [file, accept, gzip] of [
      ['Mirrorcopy.wasm', 'gzip, deflate, br', true],
      ['index.html', 'br;q=1.0, gzip;q=0.8', true],
      ['index.html', 'gzip;q=0', false],
      ['index.html', '', false],
      ['mirrorcopy.png', 'gzip', false],
    ]) {
      const response = await get(server.url + file, accept ? { 'Accept-Encoding': accept } : {});
      assert.equal(response.status, 200, file);
      assert.equal(response.headers['content-encoding'], gzip ? 'gzip' : undefined, `${file} with "${accept}"`);
      const body = gzip ? zlib.gunzipSync(response.body) : response.body;
      assert.ok(body.equals(fs.readFileSync(path.join(site, file))), `${file} as sent is not the file`);
      if (gzip) assert.ok(response.body.length < body.length, `${file} not smaller`);
      assert.equal(Number(response.headers['content-length']), response.body.length);
      assert.equal(response.headers['cache-control'], 'no-cache');
      assert.ok(response.headers.etag && response.headers['last-modified'], `${file}: no validators`);

      const again = await get(server.url + file, { 'Accept-Encoding': accept, 'If-None-Match': response.headers.etag });
      assert.equal(again.status, 304, `${file}: a kept copy downloaded again`);
      assert.equal(again.body.length, 0);
    }
    const before = await get(server.url + 'index.html', { 'Accept-Encoding': 'gzip' });
    fs.writeFileSync(path.join(site, 'index.html'), '<!doctype html><title>changed</title>');
    const changed = await get(server.url + 'index.html', { 'Accept-Encoding': 'gzip', 'If-None-Match': before.headers.etag });
    assert.equal(changed.status, 200, 'a changed file answered 304');
    assert.equal(zlib.gunzipSync(changed.body).toString(), '<!doctype html><title>changed</title>');
  } finally {
    await server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});
