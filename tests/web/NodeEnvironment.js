// Linked before a test suite that runs under node: the suite's getenv sees
// the environment node was started with (ctest's), not emscripten's defaults.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = (Module.preRun || []).concat([function() {
  for (var name in process.env) ENV[name] = process.env[name];
}]);
