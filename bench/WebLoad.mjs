// What each page of the site costs to load over a slow network, in headless
// Chromium with DevTools' network throttling (1.6 Mbit/s down, 750 kbit/s
// up, 150 ms round trip), every page in a fresh browser with nothing kept:
// the bytes that came over the network (compressed, as sent), the time from
// the navigation to the page's load event, to the question (the program
// loaded and asking) and, answered No at once, to the first frame the
// program draws (the backend's "velkor-first-frame" mark). tools/web-load-bench
// runs it and writes its table into docs/results/web-load.md.
//   node bench/WebLoad.mjs SITE_DIR [--rounds R]
import path from 'node:path';

import { Browser } from '../testkit/web/browser.mjs';
import { serve } from '../tools/web/server.mjs';
import { readProgramTable } from '../tools/web/site.mjs';

const [siteDir, ...rest] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node bench/WebLoad.mjs SITE_DIR [--rounds R]');
  process.exit(2);
}
const rounds = rest[0] === '--rounds' ? Number(rest[1]) : 3;
const throttle = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function measure(server, file, program) {
  const browser = await Browser.launch({});
  try {
    const page = await browser.newPage();
    await page.send('Network.enable');
    await page.send('Network.setCacheDisabled', { cacheDisabled: true });
    await page.send('Network.emulateNetworkConditions', throttle);
    let bytes = 0;
    const stop = browser.on((message) => {
      if (message.sessionId === page.sessionId && message.method === 'Network.loadingFinished') bytes += message.params.encodedDataLength;
    });
    await page.goto(`${server.url}${file}`, 60000);
    const loaded = await page.evaluate(`performance.getEntriesByType('navigation')[0].loadEventStart`);
    const result = { bytes, loaded };
    if (program) {
      result.question = await page.waitFor(`document.querySelector('dialog.message-box[open]') !== null && performance.now()`,
        { timeout: 60000, what: 'the question' });
      await page.key('Escape');
      result.frame = await page.waitFor(`(performance.getEntriesByName('velkor-first-frame')[0] || {}).startTime`,
        { timeout: 60000, what: 'the first frame' });
      await page.key('Escape');
      await page.waitFor(`document.body.dataset.state === 'ended'`, { what: 'the end' });
    }
    result.bytes = bytes;
    stop();
    return result;
  } finally {
    await browser.close();
  }
}

const server = await serve(path.resolve(siteDir));
try {
  const pages = [{ file: 'index.html', name: 'the gallery', program: false },
    ...readProgramTable(path.resolve(siteDir, '../bin')).map((p) => ({ file: `${p.name}.html`, name: p.name, program: true }))];
  console.log('| page | transferred (KB, compressed) | load event (s) | question (s) | first frame (s) |');
  console.log('|---|---:|---:|---:|---:|');
  for (const p of pages) {
    const runs = [];
    for (let r = 0; r < rounds; r++) runs.push(await measure(server, p.file, p.program));
    const s = (key) => (p.program ? (median(runs.map((x) => x[key])) / 1000).toFixed(2) : '');
    console.log(`| ${p.name} | ${(median(runs.map((x) => x.bytes)) / 1000).toFixed(0)} | ${(median(runs.map((x) => x.loaded)) / 1000).toFixed(2)} | ${s('question')} | ${s('frame')} |`);
  }
} finally {
  await server.close();
}
