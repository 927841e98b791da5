// tools/web-serve: it prints the address it serves the site on, serves the
// site's files with their types, nothing outside the site, and stops on
// SIGTERM.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import http from 'node:http';
import path from 'node:path';
import { test } from 'node:test';

import { siteDir } from '../support/web/program-page.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');

function get(url) {
  return new Promise((resolve, reject) => {
    http.get(url, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, type: response.headers['content-type'], body: Buffer.concat(chunks) }));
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
