// tools/web-build's last step: build-web/site from build-web/bin.
//   node tools/web/make-site.mjs BIN_DIR SITE_DIR VERSION
import { buildSite } from './site.mjs';

const [binDir, siteDir, version] = process.argv.slice(2);
if (!binDir || !siteDir || !version) {
  console.error('usage: node tools/web/make-site.mjs BIN_DIR SITE_DIR VERSION');
  process.exit(2);
}
try {
  const programs = await buildSite({ binDir, siteDir, version });
  console.error(`make-site: ${programs.map((p) => p.name).join(', ')} in ${siteDir}`);
} catch (error) {
  console.error(`make-site: ${error.message}`);
  process.exit(1);
}
