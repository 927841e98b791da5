// A picture of a program's page in headless Chromium, as a visitor sees it:
// the question answered No, the program running for a moment, then the
// whole view saved as a PNG; the program is then ended with Escape.
//   node tools/web/page-screenshot.mjs SITE_DIR PROGRAM OUT.png [WIDTH HEIGHT]
import fs from 'node:fs';

import { Browser } from '../../testkit/web/browser.mjs';
import { serve } from './server.mjs';

const [siteDir, name, out, width = '1280', height = '960'] = process.argv.slice(2);
if (!siteDir || !name || !out) {
  console.error('usage: node tools/web/page-screenshot.mjs SITE_DIR PROGRAM OUT.png [WIDTH HEIGHT]');
  process.exit(2);
}
const server = await serve(siteDir);
const browser = await Browser.launch({ windowSize: [Number(width), Number(height)] });
try {
  const page = await browser.newPage(`${server.url}${name}.html`);
  await page.waitFor(`document.querySelector('dialog.message-box[open]') !== null`, { what: 'the question' });
  await page.key('Escape');
  await page.waitFor(`document.body.dataset.state === 'running' && !document.getElementById('window').hidden`, { what: 'the window' });
  await new Promise((resolve) => setTimeout(resolve, 2000));
  fs.writeFileSync(out, (await page.screenshot()).png);
  await page.key('Escape');
  await page.waitFor(`document.body.dataset.state === 'ended'`, { what: 'the end' });
} finally {
  await browser.close();
  await server.close();
}
