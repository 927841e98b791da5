// Headless Firefox (Debian's firefox-esr) for the web tests, driven over
// Marionette, its own remote protocol (WebDriver's commands as JSON over a
// local TCP port): no npm package, no browser download. Each browser is a
// fresh Firefox with a profile folder of its own, removed when it closes,
// WebGL on Mesa's llvmpipe through EGL (MOZ_WEBGL_FORCE_EGL=1), and no
// traffic of its own to any host. Input is WebDriver input, which Firefox
// dispatches as a user's. The pages it opens have the methods of
// browser.mjs's Page that the page suites use.
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

import { PageBase } from './page-base.mjs';
import { decodePng } from './png.mjs';

// The Firefox to run: VELKOR_FIREFOX, else the first of these on PATH.
export function findFirefox() {
  if (process.env.VELKOR_FIREFOX) return process.env.VELKOR_FIREFOX;
  for (const name of ['firefox-esr', 'firefox']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  throw new Error('no Firefox on PATH (tools/install-deps --web installs Debian\'s firefox-esr; VELKOR_FIREFOX names another)');
}

// A profile that asks no host for anything (updates, telemetry, remote
// settings, safe browsing, captive portals, the new tab page) and prints
// the pages' console to standard output, where the tests read it.
const preferences = {
  'marionette.port': 0,
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'browser.startup.page': 0,
  'browser.newtabpage.enabled': false,
  'browser.aboutwelcome.enabled': false,
  'app.update.disabledForTesting': true,
  'app.normandy.enabled': false,
  'datareporting.policy.dataSubmissionEnabled': false,
  'datareporting.healthreport.uploadEnabled': false,
  'toolkit.telemetry.enabled': false,
  'toolkit.telemetry.unified': false,
  'browser.safebrowsing.malware.enabled': false,
  'browser.safebrowsing.phishing.enabled': false,
  'browser.safebrowsing.downloads.enabled': false,
  'network.captive-portal-service.enabled': false,
  'network.connectivity-service.enabled': false,
  'network.dns.disablePrefetch': true,
  'network.prefetch-next': false,
  'extensions.update.enabled': false,
  'extensions.getAddons.cache.enabled': false,
  'services.settings.server': 'http://127.0.0.1:9/',
  'messaging-system.rsexperimentloader.enabled': false,
  'browser.region.network.url': '',
  'geo.provider.network.url': '',
  'browser.topsites.contile.enabled': false,
  'media.autoplay.default': 0,
  'devtools.console.stdout.content': true,
  'webgl.force-enabled': true,
  'webgl.disable-fail-if-major-performance-caveat': true,
  'dom.disable_open_during_load': false,
  'full-screen-api.allow-trusted-requests-only': false,
  'full-screen-api.warning.timeout': 0,
  'full-screen-api.transition-duration.enter': '0 0',
  'full-screen-api.transition-duration.leave': '0 0',
};

class Connection {
  constructor(socket) {
    this.socket = socket;
    this.buffer = Buffer.alloc(0);
    this.nextId = 1;
    this.pending = new Map();
    this.hello = new Promise((resolve) => { this.onHello = resolve; });
    socket.on('data', (chunk) => this.receive(chunk));
    socket.on('close', () => {
      for (const { reject, name } of this.pending.values()) reject(new Error(`${name}: Firefox has ended`));
      this.pending.clear();
    });
    socket.on('error', () => {});
  }

  // Messages are "LENGTH:JSON", LENGTH in bytes.
  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    for (;;) {
      const colon = this.buffer.indexOf(':');
      if (colon < 0) return;
      const length = Number(this.buffer.subarray(0, colon).toString('latin1'));
      if (this.buffer.length < colon + 1 + length) return;
      const message = JSON.parse(this.buffer.subarray(colon + 1, colon + 1 + length).toString('utf8'));
      this.buffer = this.buffer.subarray(colon + 1 + length);
      if (!Array.isArray(message)) {
        this.onHello(message);
        continue;
      }
      const [, id, error, result] = message;
      const waiting = this.pending.get(id);
      if (!waiting) continue;
      this.pending.delete(id);
      if (error) waiting.reject(new Error(`${waiting.name}: ${error.error}: ${error.message}`));
      else waiting.resolve(result);
    }
  }

  send(name, params = {}) {
    const id = this.nextId++;
    const text = JSON.stringify([0, id, name, params]);
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, name });
      this.socket.write(`${Buffer.byteLength(text)}:${text}`);
    });
  }
}

export class FirefoxBrowser {
  // options: windowSize ([width, height]), webgl (default true).
  static async launch(options = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velkor-firefox-'));
    const prefs = { ...preferences, ...(options.webgl === false ? { 'webgl.disabled': true } : {}) };
    fs.writeFileSync(path.join(profile, 'user.js'),
      Object.entries(prefs).map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});`).join('\n') + '\n');
    const child = spawn(findFirefox(), ['--headless', '--marionette', '--no-remote', '--profile', profile, 'about:blank'], {
      stdio: ['ignore', 'pipe', 'pipe'],
      env: { ...process.env, MOZ_WEBGL_FORCE_EGL: '1', MOZ_HEADLESS: '1', MOZ_CRASHREPORTER_DISABLE: '1' },
    });
    const browser = new FirefoxBrowser(child, profile);
    try {
      await browser.start(options.windowSize || [1400, 1100]);
    } catch (error) {
      await browser.close();
      throw error;
    }
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.exited = false;
    this.log = [];
    this.lines = [];
    this.listeners = new Set();
    let partial = '';
    const take = (chunk) => {
      const text = partial + chunk.toString();
      const lines = text.split('\n');
      partial = lines.pop();
      for (const line of lines) {
        this.lines.push(line);
        for (const listener of this.listeners) listener(line);
      }
      this.log.push(chunk.toString());
    };
    child.stdout.on('data', take);
    child.stderr.on('data', take);
    this.gone = new Promise((resolve) => child.on('exit', () => {
      this.exited = true;
      resolve();
    }));
  }

  // Waits for the port Firefox writes into the profile, then opens a
  // session, with the window at the size asked for (the view is smaller by
  // what Firefox draws around it, as in Chromium).
  async start([width, height], timeout = 60000) {
    const portFile = path.join(this.profile, 'MarionetteActivePort');
    const deadline = Date.now() + timeout;
    let port = 0;
    while (!port) {
      if (this.exited) throw new Error(`Firefox ended at its start:\n${this.log.join('').slice(-2000)}`);
      if (Date.now() > deadline) throw new Error(`Firefox opened no Marionette port in ${timeout} ms`);
      if (fs.existsSync(portFile)) port = Number(fs.readFileSync(portFile, 'utf8').trim()) || 0;
      if (!port) await new Promise((r) => setTimeout(r, 100));
    }
    const socket = net.connect(port, '127.0.0.1');
    await new Promise((resolve, reject) => { socket.once('connect', resolve); socket.once('error', reject); });
    this.connection = new Connection(socket);
    await this.connection.hello;
    const session = await this.send('WebDriver:NewSession', { capabilities: { alwaysMatch: { acceptInsecureCerts: true } } });
    this.version = `Firefox ${session.capabilities.browserVersion}`;
    this.firstWindow = await this.send('WebDriver:GetWindowHandle');
    await this.send('WebDriver:SetWindowRect', { x: 0, y: 0, width, height });
    this.firstUsed = false;
  }

  async send(name, params = {}) {
    if (this.exited) throw new Error(`${name}: Firefox has ended`);
    const result = await this.connection.send(name, params);
    return result && typeof result === 'object' && 'value' in result && Object.keys(result).length === 1 ? result.value : result;
  }

  // A page in the first tab, then in new tabs; only one page at a time
  // takes commands (the one last switched to).
  async newPage(url = 'about:blank') {
    let handle = this.firstWindow;
    if (this.firstUsed) {
      const made = await this.send('WebDriver:NewWindow', { type: 'tab', focus: true });
      handle = made.handle;
    }
    this.firstUsed = true;
    const page = new FirefoxPage(this, handle);
    await page.activate();
    if (url !== 'about:blank') await page.goto(url);
    return page;
  }

  async close() {
    if (!this.exited) {
      try {
        if (this.connection) await Promise.race([this.send('Marionette:Quit', { flags: ['eForceQuit'] }), this.gone]);
      } catch {
        // it may be gone already
      }
      const timer = setTimeout(() => this.child.kill('SIGKILL'), 10000);
      await this.gone;
      clearTimeout(timer);
    }
    fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 100 });
  }
}

// WebDriver's key values for the keys the tests press.
const keyValues = {
  Escape: '\uE00C', Enter: '\uE007', Tab: '\uE004', Space: ' ', F1: '\uE031', F4: '\uE034', Home: '\uE011',
  ArrowLeft: '\uE012', '=': '=', '-': '-', '/': '/', '?': '?', '[': '[', ']': ']',
};
const shiftKey = '\uE008';
for (const letter of 'ABCDEFGHIJKLMNOPQRSTUVWXYZ') keyValues[letter] = letter.toLowerCase();
for (const digit of '0123456789') keyValues[digit] = digit;

const buttonNumbers = { left: 0, middle: 1, right: 2 };

export class FirefoxPage extends PageBase {
  constructor(browser, handle) {
    super();
    this.browser = browser;
    this.handle = handle;
    this.firefox = true;
    // The console as Firefox prints it (devtools.console.stdout.content),
    // and the pages' script errors (not those of Firefox's own code, at
    // resource: and chrome: addresses).
    this.console = [];
    this.exceptions = [];
    this.webglWarnings = [];
    this.unlisten = (() => {
      const listener = (line) => {
        if (/^console\.\w+: /.test(line)) this.console.push(line);
        if (/^JavaScript error: (?!(resource|chrome|moz-extension):)|^console\.error: .*Uncaught/.test(line)) this.exceptions.push(line);
        if (/^JavaScript warning: .*WebGL warning: /.test(line)) this.webglWarnings.push(line);
      };
      browser.listeners.add(listener);
      return () => browser.listeners.delete(listener);
    })();
  }

  async activate() {
    await this.browser.send('WebDriver:SwitchToWindow', { handle: this.handle, focus: true });
  }

  send(name, params) {
    return this.browser.send(name, params);
  }

  async goto(url) {
    await this.send('WebDriver:Navigate', { url });
  }

  async reload() {
    await this.send('WebDriver:Refresh');
  }

  // The value of a JavaScript expression in the page (awaited if a promise).
  async evaluate(expression) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${expression})).then((value) => done({ value: value === undefined ? null : value }),
        (error) => done({ error: String(error && error.stack ? error.message + '\\n' + error.stack : error) }));`;
    const result = await this.send('WebDriver:ExecuteAsyncScript', { script, args: [], scriptTimeout: 60000 });
    if (result && result.error) throw new Error(`in the page: ${result.error}`);
    return result ? result.value : null;
  }

  actions(list) {
    return this.send('WebDriver:PerformActions', { actions: list });
  }

  // modifiers as DevTools numbers them: 8 holds Shift down around the key.
  async key(name, { modifiers = 0 } = {}) {
    const value = keyValues[name];
    if (value === undefined) throw new Error(`no key named ${name}`);
    const steps = [{ type: 'keyDown', value }, { type: 'keyUp', value }];
    if (modifiers & 8) steps.unshift({ type: 'keyDown', value: shiftKey }), steps.push({ type: 'keyUp', value: shiftKey });
    await this.actions([{ type: 'key', id: 'keyboard', actions: steps }]);
  }

  pointer(steps) {
    return this.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: steps }]);
  }

  async mouseMove(x, y) {
    await this.pointer([{ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 0 }]);
  }

  async mouseDown(x, y, button = 'left') {
    await this.pointer([{ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 0 },
      { type: 'pointerDown', button: buttonNumbers[button] }]);
  }

  async mouseUp(x, y, button = 'left') {
    await this.pointer([{ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 0 },
      { type: 'pointerUp', button: buttonNumbers[button] }]);
  }

  async click(x, y, button = 'left') {
    await this.mouseDown(x, y, button);
    await this.mouseUp(x, y, button);
  }

  // Fingers on the screen, as WebDriver's touch pointers: paths is one list
  // of [x, y] positions a finger, all of the same length; each finger
  // touches at its first position, moves through the rest and lifts.
  async touchDrag(paths) {
    const fingers = paths.map((points, n) => ({
      type: 'pointer', id: `finger${n + 1}`, parameters: { pointerType: 'touch' },
      actions: [
        { type: 'pointerMove', origin: 'viewport', x: Math.round(points[0][0]), y: Math.round(points[0][1]), duration: 0 },
        { type: 'pointerDown', button: 0 },
        ...points.slice(1).map(([x, y]) => ({ type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 16 })),
        { type: 'pointerUp', button: 0 },
      ],
    }));
    await this.actions(fingers);
    await this.send('WebDriver:ReleaseActions');
  }

  // What the page shows in the view, or in a rectangle of the document
  // (CSS pixels, as browser.mjs's clip): decoded pixels.
  async screenshot(clip = null) {
    const data = await this.send('WebDriver:TakeScreenshot', { full: false, hash: false, scroll: false });
    const png = Buffer.from(data, 'base64');
    const whole = decodePng(png);
    if (!clip) return { png, image: whole };
    const [scrollX, scrollY] = await this.evaluate('[scrollX, scrollY]');
    const left = Math.round(clip.x - scrollX);
    const top = Math.round(clip.y - scrollY);
    const image = {
      width: Math.round(clip.width),
      height: Math.round(clip.height),
      pixel: (x, y) => whole.pixel(Math.min(whole.width - 1, left + x), Math.min(whole.height - 1, top + y)),
    };
    return { png, image };
  }

  async close() {
    this.unlisten();
    try {
      await this.send('WebDriver:CloseWindow');
    } catch {
      // the browser may be gone already
    }
  }
}
