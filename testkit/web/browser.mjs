// Headless Chromium for the web tests and the benchmark, driven over the
// DevTools protocol through a pipe (--remote-debugging-pipe): no network
// port, no browser download, no npm package. Each Browser is a fresh
// Chromium with a profile folder of its own, removed when it closes; WebGL
// runs on SwiftShader, Chromium's software renderer. Input is DevTools
// input: the browser delivers it as it delivers a user's.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { PageBase } from './page-base.mjs';
import { decodePng } from './png.mjs';

// The Chromium to run: VELKOR_CHROMIUM, else the first of these on PATH.
export function findChromium() {
  if (process.env.VELKOR_CHROMIUM) return process.env.VELKOR_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('no Chromium on PATH (tools/install-deps --web installs Debian\'s; VELKOR_CHROMIUM names another)');
}

// The machine's network is never used: no background traffic, no updates,
// no sync, no QUIC. WebGL needs SwiftShader allowed explicitly.
export function chromiumArguments({ profile, webgl = true, windowSize = [1400, 1100], extra = [] }) {
  const args = [
    '--headless',
    '--no-first-run',
    '--no-default-browser-check',
    `--user-data-dir=${profile}`,
    '--remote-debugging-pipe',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-quic',
    '--disable-extensions',
    '--disable-default-apps',
    '--mute-audio',
    '--force-device-scale-factor=1',
    `--window-size=${windowSize[0]},${windowSize[1]}`,
  ];
  if (webgl) {
    args.push('--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist');
  } else {
    args.push('--disable-webgl', '--disable-3d-apis');
  }
  // Chromium's sandbox refuses to run as root; anyone else keeps it.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  return args.concat(extra);
}

export class Browser {
  // options: webgl (default true), windowSize, extra arguments, and wrapper,
  // a command to start Chromium through (the benchmark's taskset).
  static async launch(options = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velkor-chromium-'));
    const args = chromiumArguments({ ...options, profile });
    const wrapper = options.wrapper || [];
    const command = wrapper.length ? wrapper[0] : findChromium();
    const commandArgs = wrapper.length ? [...wrapper.slice(1), findChromium(), ...args, 'about:blank'] : [...args, 'about:blank'];
    const child = spawn(command, commandArgs, {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
      detached: false,
    });
    const browser = new Browser(child, profile);
    await browser.start();
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Set();
    this.log = [];
    this.exited = false;
    this.buffer = Buffer.alloc(0);
    child.stderr.on('data', (chunk) => this.log.push(chunk.toString()));
    child.on('exit', (code, signal) => {
      this.exited = true;
      const failure = new Error(`Chromium ended (${signal || code}):\n${this.log.join('').slice(-2000)}`);
      for (const { reject } of this.pending.values()) reject(failure);
      this.pending.clear();
    });
    this.output = child.stdio[3];
    child.stdio[4].on('data', (chunk) => this.receive(chunk));
    this.output.on('error', () => {});
  }

  async start() {
    const version = await this.send('Browser.getVersion');
    this.version = version.product;
    await this.send('Target.setDiscoverTargets', { discover: true });
  }

  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    let end;
    while ((end = this.buffer.indexOf(0)) >= 0) {
      const message = JSON.parse(this.buffer.subarray(0, end).toString('utf8'));
      this.buffer = this.buffer.subarray(end + 1);
      if (message.id !== undefined && this.pending.has(message.id)) {
        const { resolve, reject, method } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error) reject(new Error(`${method}: ${message.error.message}`));
        else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    }
  }

  send(method, params = {}, sessionId = undefined) {
    if (this.exited) return Promise.reject(new Error(`${method}: Chromium has ended`));
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.output.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    });
  }

  on(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // A new tab showing url, with its page, runtime and console reported.
  async newPage(url = 'about:blank', { background = false } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', background });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.enable();
    if (url !== 'about:blank') await page.goto(url);
    return page;
  }

  // Asks Chromium to close, waits for its process to end (killing it
  // after ten seconds), then removes its profile.
  async close() {
    const gone = this.exited ? Promise.resolve() : new Promise((resolve) => this.child.once('exit', resolve));
    if (!this.exited) {
      this.send('Browser.close').catch(() => {});
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 10000);
      await gone;
      clearTimeout(timer);
    }
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  }
}

// DevTools key descriptions for the keys the tests press.
const keys = {
  Escape: { key: 'Escape', code: 'Escape', keyCode: 27 },
  Enter: { key: 'Enter', code: 'Enter', keyCode: 13, text: '\r' },
  Tab: { key: 'Tab', code: 'Tab', keyCode: 9 },
  Space: { key: ' ', code: 'Space', keyCode: 32, text: ' ' },
  F1: { key: 'F1', code: 'F1', keyCode: 112 },
  F4: { key: 'F4', code: 'F4', keyCode: 115 },
  Home: { key: 'Home', code: 'Home', keyCode: 36 },
  ArrowLeft: { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37 },
  // The punctuation keys with Chromium's key codes (Firefox gives its own
  // for - and =; the layer takes both).
  '=': { key: '=', code: 'Equal', keyCode: 187, text: '=' },
  '-': { key: '-', code: 'Minus', keyCode: 189, text: '-' },
  '/': { key: '/', code: 'Slash', keyCode: 191, text: '/' },
  // Shift and / on a US layout (pass modifiers: 8, shift, with it).
  '?': { key: '?', code: 'Slash', keyCode: 191, text: '?' },
  '[': { key: '[', code: 'BracketLeft', keyCode: 219, text: '[' },
  ']': { key: ']', code: 'BracketRight', keyCode: 221, text: ']' },
};
for (const letter of 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') {
  keys[letter] = { key: letter.toLowerCase(), code: `Key${letter}`, keyCode: letter.charCodeAt(0), text: letter.toLowerCase() };
}
for (const digit of '0123456789') {
  keys[digit] = { key: digit, code: `Digit${digit}`, keyCode: digit.charCodeAt(0), text: digit };
}

const buttonBits = { none: 0, left: 1, right: 2, middle: 4 };

export class Page extends PageBase {
  constructor(browser, targetId, sessionId) {
    super();
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
    this.console = [];
    this.exceptions = [];
    this.buttons = 0;
    this.unlisten = browser.on((message) => {
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled') {
        this.console.push(message.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
      } else if (message.method === 'Runtime.exceptionThrown') {
        const details = message.params.exceptionDetails;
        this.exceptions.push(details.exception ? details.exception.description : details.text);
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async enable() {
    await this.send('Page.enable');
    await this.send('Runtime.enable');
  }

  // Loads url and waits for its load event.
  async goto(url, timeout = 30000) {
    const loaded = this.waitForEvent('Page.loadEventFired', timeout);
    const result = await this.send('Page.navigate', { url });
    if (result.errorText) throw new Error(`cannot load ${url}: ${result.errorText}`);
    await loaded;
  }

  async reload(timeout = 30000) {
    const loaded = this.waitForEvent('Page.loadEventFired', timeout);
    await this.send('Page.reload', { ignoreCache: true });
    await loaded;
  }

  waitForEvent(method, timeout = 30000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        stop();
        reject(new Error(`no ${method} within ${timeout} ms`));
      }, timeout);
      const stop = this.browser.on((message) => {
        if (message.sessionId === this.sessionId && message.method === method) {
          clearTimeout(timer);
          stop();
          resolve(message.params);
        }
      });
    });
  }

  // The value of a JavaScript expression in the page (awaited if a promise).
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) {
      const details = result.exceptionDetails;
      throw new Error(`in the page: ${details.exception ? details.exception.description : details.text}`);
    }
    return result.result.value;
  }

  async key(name, { modifiers = 0 } = {}) {
    const k = keys[name];
    if (!k) throw new Error(`no key named ${name}`);
    const common = { key: k.key, code: k.code, windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode, modifiers };
    await this.send('Input.dispatchKeyEvent', { type: k.text ? 'keyDown' : 'rawKeyDown', text: k.text, ...common });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  }

  async mouseMove(x, y) {
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y, button: 'none', buttons: this.buttons });
  }

  async mouseDown(x, y, button = 'left') {
    this.buttons |= buttonBits[button];
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button, buttons: this.buttons, clickCount: 1 });
  }

  async mouseUp(x, y, button = 'left') {
    this.buttons &= ~buttonBits[button];
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button, buttons: this.buttons, clickCount: 1 });
  }

  async click(x, y, button = 'left') {
    await this.mouseMove(x, y);
    await this.mouseDown(x, y, button);
    await this.mouseUp(x, y, button);
  }

  // What the page shows in the given page rectangle (the whole view when
  // none), as decoded RGBA pixels.
  async screenshot(clip = null) {
    const params = { format: 'png', captureBeyondViewport: false };
    if (clip) params.clip = { ...clip, scale: 1 };
    const { data } = await this.send('Page.captureScreenshot', params);
    const png = Buffer.from(data, 'base64');
    return { png, image: decodePng(png) };
  }

  async close() {
    this.unlisten();
    try {
      await this.browser.send('Target.closeTarget', { targetId: this.targetId });
    } catch {
      // the browser may be gone already
    }
  }
}
