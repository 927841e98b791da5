// Runs a test suite built for the browser (velkor_test(... DISPLAY) in the
// browser build) as a page in headless Chromium, with WebGL on SwiftShader:
// its output goes to this one's, and its exit code is this one's.
//   node tests/web/run-page-suite.mjs SUITE.js [GTEST_ARGUMENT...]
import fs from 'node:fs';
import path from 'node:path';

import { Browser } from '../../testkit/web/browser.mjs';
import { serve } from '../../tools/web/server.mjs';

const [suite, ...args] = process.argv.slice(2);
if (!suite || !suite.endsWith('.js')) {
  console.error('usage: node tests/web/run-page-suite.mjs SUITE.js [GTEST_ARGUMENT...]');
  process.exit(2);
}
const folder = path.dirname(path.resolve(suite));
const name = path.basename(suite, '.js');
const page = `${name}.page.html`;
fs.writeFileSync(path.join(folder, page), `<!doctype html>
<meta charset="utf-8"><title>${name}</title>
<script>
var output = [];
var exitCode = null;
var Module = {
  arguments: ${JSON.stringify(['--gtest_color=no', ...args])},
  print: function(text) { output.push(text); },
  printErr: function(text) { if (!/^WARNING: using emscripten GL /.test(text)) output.push(text); },
  onExit: function(code) { exitCode = code; },
  onAbort: function(what) { output.push('${name}: stopped: ' + what); exitCode = 134; },
};
// exit() ends a run by throwing emscripten's ExitStatus through whatever
// was running, a browser callback's frame too once the suite has waited on
// the browser: that is the end already reported, not an error.
window.addEventListener('error', function(event) {
  if (event.error && event.error.name === 'ExitStatus') return;
  output.push('${name}: ' + event.message);
  exitCode = 1;
});
</script>
<script src="${name}.js"></script>
`);

const server = await serve(folder);
const browser = await Browser.launch();
let code = 1;
try {
  const tab = await browser.newPage();
  await tab.goto(server.url + page);
  const deadline = Date.now() + 280000;
  let shown = 0;
  for (;;) {
    const state = await tab.evaluate(`({ lines: output.slice(${shown}), exitCode: exitCode })`);
    for (const line of state.lines) process.stdout.write(line + '\n');
    shown += state.lines.length;
    if (state.exitCode !== null) {
      code = state.exitCode;
      break;
    }
    if (Date.now() > deadline) {
      console.error(`${name}: no end within the deadline\n${tab.describe()}`);
      break;
    }
    await new Promise((r) => setTimeout(r, 200));
  }
} finally {
  await browser.close();
  await server.close();
}
process.exit(code);
