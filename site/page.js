// A program's page: emscripten's Module for it, and what the page shows of
// the run. Output lines go to the page (standard error in its own colour)
// and to the browser's console; the page's state follows the run
// (data-state on the body: loading, running, ended) and the end shows
// "PROGRAM ended (exit code N)".
'use strict';
(function() {
  var body = document.body;
  var name = body.dataset.program;
  var status = document.getElementById('status');
  var output = document.getElementById('output');
  // emscripten's own notice that its OpenGL emulation is in use, printed at
  // every start: for the console, not for the person at the page.
  var toolchainNotice = /^WARNING: using emscripten GL (emulation|immediate mode emulation)/;

  function show(text, kind) {
    var span = document.createElement('span');
    span.className = kind;
    span.textContent = text + '\n';
    output.appendChild(span);
    output.hidden = false;
  }

  function end(text, code) {
    if (body.dataset.state === 'ended') return;
    body.dataset.state = 'ended';
    if (code !== undefined) body.dataset.exitCode = String(code);
    status.textContent = text + ' ';
    var again = document.createElement('a');
    again.href = location.pathname;
    again.textContent = 'Run it again';
    status.appendChild(again);
  }

  window.Module = {
    thisProgram: name,
    arguments: [],
    canvas: document.getElementById('canvas'),
    print: function(text) {
      console.log(text);
      show(text, 'out');
    },
    printErr: function(text) {
      if (toolchainNotice.test(text)) {
        console.warn(text);
        return;
      }
      console.error(text);
      show(text, 'err');
    },
    setStatus: function(text) {
      if (text && body.dataset.state === 'loading') status.textContent = text;
    },
    onRuntimeInitialized: function() {
      body.dataset.state = 'running';
      status.textContent = name + ' is running.';
    },
    onExit: function(code) {
      end(name + ' ended (exit code ' + code + ').', code);
    },
    onAbort: function(what) {
      var reason = what === undefined ? 'no reason given' : String(what);
      show(name + ': stopped: ' + reason, 'err');
      end(name + ' stopped.', undefined);
    },
  };

  // emscripten ends a run by throwing its ExitStatus through whatever was
  // running; that is the end already shown, not an error.
  function isExit(error) {
    return !!error && (error.name === 'ExitStatus' || /^Program terminated with exit\(/.test(String(error.message)));
  }

  // A script or file that cannot be loaded (a server without the .wasm or
  // .data file, say) leaves a line instead of a page that waits for ever.
  window.addEventListener('error', function(event) {
    if (isExit(event.error) || /^(Uncaught )?ExitStatus/.test(event.message || '')) return;
    var what = event.message || (event.target && event.target.src ? 'cannot load ' + event.target.src : 'an error');
    failed(what);
  }, true);
  window.addEventListener('unhandledrejection', function(event) {
    if (isExit(event.reason)) return;
    failed(event.reason && event.reason.message ? event.reason.message : String(event.reason));
  });

  // An error nothing caught has stopped the program where it was: the page
  // says so rather than leave its last frame standing as if it still ran.
  function failed(what) {
    if (body.dataset.state === 'ended') return;
    show(name + ': stopped: ' + what, 'err');
    end(body.dataset.state === 'loading' ? name + ' could not start.' : name + ' stopped.', undefined);
  }
})();
