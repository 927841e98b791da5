// Linked before a test suite that runs under node: the suite's getenv sees
// the environment node was started with (ctest's), not emscripten's
// defaults; and its .wasm is read from the file beside it, since this
// emscripten would fetch() it, which node's fetch cannot do for a path.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.wasmBinary = require('fs').readFileSync(__filename.replace(/\.js$/, '.wasm'));
Module.preRun = (Module.preRun || []).concat([function() {
  for (var name in process.env) ENV[name] = process.env[name];
}]);
