// A static file server for the site, on 127.0.0.1 only: what
// tools/web-serve runs, and what the tests and the benchmark serve their
// sites with. It serves the files under one folder with their types (the
// .wasm as application/wasm), nothing outside it, compressed with gzip for
// a browser that takes it (all but the PNG pictures, which are compressed
// already), and with cache validators: the browser may keep a copy but asks
// again each time (no-cache), and a copy that is still the file's gets
// "304 Not Modified" and no body, so a rebuilt site shows at the next load
// and an unchanged one is not downloaded again.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.ico': 'image/x-icon',
  '.json': 'application/json',
  '.txt': 'text/plain; charset=utf-8',
};

// Types gzip makes smaller.
const compressible = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.data', '.ico', '.json', '.txt', '.tga']);

// Whether the request's Accept-Encoding takes gzip (q=0 refuses it).
export function acceptsGzip(header) {
  return String(header || '').split(',').some((part) => {
    const [coding, ...params] = part.trim().split(';').map((s) => s.trim());
    const q = params.find((p) => p.startsWith('q='));
    return (coding === 'gzip' || coding === '*') && !(q && Number(q.slice(2)) === 0);
  });
}

// The compressed bodies, by file, kept while the file is unchanged.
const gzipped = new Map();
function gzipOf(file, stat) {
  const kept = gzipped.get(file);
  if (kept && kept.mtimeMs === stat.mtimeMs && kept.size === stat.size) return kept.body;
  const body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
  gzipped.set(file, { mtimeMs: stat.mtimeMs, size: stat.size, body });
  return body;
}

// An entity tag of the file's size, time and path (one per encoding), and
// whether the request's If-None-Match holds it.
function entityTag(file, stat, encoding) {
  const hash = crypto.createHash('sha1').update(`${file}\0${stat.size}\0${stat.mtimeMs}`).digest('hex').slice(0, 20);
  return `"${hash}${encoding ? '-' + encoding : ''}"`;
}
function matches(header, tag) {
  return String(header || '').split(',').some((t) => t.trim() === tag || t.trim() === `W/${tag}` || t.trim() === '*');
}

// Resolves to { server, port, url, close() } once listening; port 0 picks a
// free one. extra maps paths ("/frame.html") to pages served beside the
// folder's files, for tests that need a page of their own on the same origin.
export function serve(root, port = 0, extra = {}) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    if (Object.hasOwn(extra, pathname)) {
      response.writeHead(200, { 'Content-Type': types['.html'], 'Cache-Control': 'no-store' });
      response.end(request.method === 'HEAD' ? undefined : extra[pathname]);
      return;
    }
    let file = path.resolve(base, '.' + pathname);
    if (file !== base && !file.startsWith(base + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (!error && stat.isDirectory()) {
        file = path.join(file, 'index.html');
      }
      fs.stat(file, (fileError, fileStat) => {
        if (fileError || !fileStat.isFile()) {
          response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
          return;
        }
        const ext = path.extname(file).toLowerCase();
        const gzip = compressible.has(ext) && acceptsGzip(request.headers['accept-encoding']);
        const tag = entityTag(file, fileStat, gzip ? 'gzip' : '');
        const headers = {
          'Content-Type': types[ext] || 'application/octet-stream',
          'Cache-Control': 'no-cache',
          ETag: tag,
          'Last-Modified': new Date(fileStat.mtimeMs).toUTCString(),
          'X-Content-Type-Options': 'nosniff',
        };
        if (compressible.has(ext)) headers.Vary = 'Accept-Encoding';
        if (matches(request.headers['if-none-match'], tag)) {
          response.writeHead(304, headers).end();
          return;
        }
        let body = null;
        if (gzip) {
          try {
            body = gzipOf(file, fileStat);
          } catch {
            response.writeHead(500).end();
            return;
          }
          headers['Content-Encoding'] = 'gzip';
          headers['Content-Length'] = body.length;
        } else {
          headers['Content-Length'] = fileStat.size;
        }
        response.writeHead(200, headers);
        if (request.method === 'HEAD') {
          response.end();
        } else if (body) {
          response.end(body);
        } else {
          fs.createReadStream(file).pipe(response);
        }
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const actual = server.address().port;
      resolve({
        server,
        port: actual,
        url: `http://127.0.0.1:${actual}/`,
        close: () => new Promise((done) => {
          server.close(() => done());
          server.closeAllConnections();
        }),
      });
    });
  });
}
