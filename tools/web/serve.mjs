// tools/web-serve's server: the site folder on 127.0.0.1 until stopped.
//   node tools/web/serve.mjs SITE_DIR [PORT]
import { serve } from './server.mjs';

const [site, portText = '8080'] = process.argv.slice(2);
const port = Number(portText);
if (!site || !Number.isInteger(port) || port < 0 || port > 65535) {
  console.error('usage: node tools/web/serve.mjs SITE_DIR [PORT]');
  process.exit(2);
}
try {
  const running = await serve(site, port);
  console.log(`Serving ${site} at ${running.url} (Ctrl+C stops it)`);
  const stop = () => running.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
} catch (error) {
  console.error(`web-serve: cannot serve on 127.0.0.1:${port}: ${error.message}`);
  process.exit(1);
}
