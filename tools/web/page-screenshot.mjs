// A picture of a program's page in headless Chromium, as a visitor sees it:
// the question answered No, the keys given pressed, the program running for
// a moment, then the whole view saved as a PNG; the program is then ended
// with Escape. "phone" for the size shows the page as a phone does: 390 x
// 844 CSS pixels, 3 device pixels each (the picture 1170 x 2532).
//   node tools/web/page-screenshot.mjs SITE_DIR PROGRAM OUT.png [WIDTH HEIGHT | phone] [KEY...]
import fs from 'node:fs';

import { Browser } from '../../testkit/web/browser.mjs';
import { serve } from './server.mjs';

const [siteDir, name, out, ...rest] = process.argv.slice(2);
if (!siteDir || !name || !out) {
  console.error('usage: node tools/web/page-screenshot.mjs SITE_DIR PROGRAM OUT.png [WIDTH HEIGHT | phone] [KEY...]');
  process.exit(2);
}
const phone = rest[0] === 'phone';
const [width, height] = phone ? [390, 844] : [Number(rest[0] || 1280), Number(rest[1] || 960)];
const keys = rest.slice(phone ? 1 : 2);
const server = await serve(siteDir);
const browser = await Browser.launch({ windowSize: phone ? [800, 1000] : [width, height] });
try {
  const page = await browser.newPage();
  if (phone) {
    await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 3, mobile: true });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  }
  await page.goto(`${server.url}${name}.html`);
  await page.waitFor(`document.querySelector('dialog.message-box[open]') !== null`, { what: 'the question' });
  await page.key('Escape');
  await page.waitFor(`document.body.dataset.state === 'running' && !document.getElementById('window').hidden`, { what: 'the window' });
  for (const key of keys) {
    await new Promise((resolve) => setTimeout(resolve, 500));
    await page.key(key);
  }
  await new Promise((resolve) => setTimeout(resolve, 2000));
  fs.writeFileSync(out, (await page.screenshot()).png);
  await page.key('Escape');
  await page.waitFor(`document.body.dataset.state === 'ended'`, { what: 'the end' });
} finally {
  await browser.close();
  await server.close();
}
