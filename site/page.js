// The site's pages: the service worker that keeps the site for use offline,
// and on a program's page emscripten's Module for it and what the page
// shows of the run. Output lines go to the page (standard error in its own
// colour) and to the browser's console; the page's state follows the run
// (data-state on the body: loading, running, ended) and the end shows
// "PROGRAM ended (exit code N)". Loading shows as a progress bar; the key
// buttons press the program's keys through the same path as the keyboard;
// the overlay's lines, the technique in use, what it is and its code are
// page text beside the window.
'use strict';
(function() {
  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('sw.js').catch(function(error) {
        console.warn('the site is not kept for use offline: ' + error.message);
      });
    });
  }

  var body = document.body;
  var name = body.dataset.program;
  if (!name) return;  // the gallery
  var status = document.getElementById('status');
  var output = document.getElementById('output');
  var lessonElement = document.getElementById('lesson');
  var lesson = lessonElement ? JSON.parse(lessonElement.textContent) : { techniques: [], load: {}, generated: [] };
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
    document.getElementById('loading').hidden = true;
  }

  // Loading: the bytes of the page's files so far, against their sizes as
  // the build wrote them (decompressed, as the page sees them).
  var progress = document.getElementById('progress');
  var progressText = document.getElementById('progress-text');
  var total = Object.keys(lesson.load).reduce(function(sum, file) { return sum + lesson.load[file]; }, 0);
  var loaded = {};
  function loadedBytes(file, bytes) {
    if (!(file in lesson.load)) return;
    // Reports may come late, out of order: what is in stays counted.
    loaded[file] = Math.max(loaded[file] || 0, Math.min(bytes, lesson.load[file]));
    var sum = Object.keys(loaded).reduce(function(s, f) { return s + loaded[f]; }, 0);
    var percent = total > 0 ? Math.floor((100 * sum) / total) : 100;
    progress.value = percent;
    progressText.textContent = percent + ' %';
  }
  // Every file counts whole once it is in (the scripts only then; the
  // data package's last progress event may come before its end).
  if (typeof PerformanceObserver === 'function') {
    new PerformanceObserver(function(list) {
      list.getEntries().forEach(function(entry) {
        var file = entry.name.split('/').pop().split('?')[0];
        if (file in lesson.load) loadedBytes(file, lesson.load[file]);
      });
    }).observe({ type: 'resource', buffered: true });
  }
  // A .wasm fetched here, its bytes counted as they come, then compiled.
  function fetchWasm(file, imports, receive) {
    fetch(file, { credentials: 'same-origin' }).then(function(response) {
      if (!response.ok) throw new Error('cannot load ' + file + ' (' + response.status + ')');
      var reader = response.body.getReader();
      var parts = [];
      var count = 0;
      function next() {
        return reader.read().then(function(step) {
          if (step.done) return;
          parts.push(step.value);
          count += step.value.length;
          loadedBytes(file, count);
          return next();
        });
      }
      return next().then(function() {
        var bytes = new Uint8Array(count);
        var at = 0;
        parts.forEach(function(part) { bytes.set(part, at); at += part.length; });
        return WebAssembly.instantiate(bytes, imports);
      });
    }).then(function(result) {
      receive(result.instance, result.module);
    }).catch(function(error) {
      failed(error.message || String(error));
    });
    return {};
  }

  // The program's memory is there once its .wasm is instantiated: its file
  // system can take files from then on.
  var programInstantiated = null;
  var programReady = new Promise(function(resolve) { programInstantiated = resolve; });

  // The files the texture generator makes, made here with it (the build's
  // generator built for the web) and put into the program's file system
  // before the program starts, as the build puts them beside the program.
  function generateFiles() {
    Module.addRunDependency('velkor-generated-files');
    var generated = VelkorAssetGen({
      print: function(text) { console.log(text); },
      printErr: function(text) { console.error(text); show(text, 'err'); },
      instantiateWasm: function(imports, receive) { return fetchWasm('assetgen.wasm', imports, receive); },
    }).then(function(generator) {
      generator.FS.mkdir('/out');
      var code = generator.callMain(['/out']);
      if (code) throw new Error('the texture generator failed (exit code ' + code + ')');
      return lesson.generated.map(function(file) { return { file: file, bytes: generator.FS.readFile('/out/' + file) }; });
    });
    Promise.all([generated, programReady]).then(function(results) {
      results[0].forEach(function(made) {
        Module.FS_createDataFile('/', made.file, made.bytes, true, true, true);
      });
      Module.removeRunDependency('velkor-generated-files');
    }).catch(function(error) {
      failed(error.message || String(error));
    });
  }

  // The window shown: the question is answered and the program runs.
  var frame = document.getElementById('window');
  new MutationObserver(function() {
    if (!frame.hidden && body.dataset.state === 'running') status.textContent = name + ' is running.';
  }).observe(frame, { attributes: true, attributeFilter: ['hidden'] });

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
      // The data package's loader: "Downloading data... (loaded/total)".
      var bytes = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (bytes) loadedBytes(name + '.data', Number(bytes[1]));
    },
    instantiateWasm: function(imports, receive) {
      return fetchWasm(name + '.wasm', imports, function(instance, module) {
        receive(instance, module);
        programInstantiated();
      });
    },
    preInit: function() {
      if (lesson.generated.length > 0) generateFiles();
    },
    onRuntimeInitialized: function() {
      body.dataset.state = 'running';
      document.getElementById('loading').hidden = true;
      status.textContent = frame.hidden ? name + ' is starting.' : name + ' is running.';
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

  // The key buttons: each presses its key in the program, through the
  // layer's own way in for keys (velkor_press_key), as the keyboard does.
  Array.prototype.forEach.call(document.querySelectorAll('button.key'), function(button) {
    button.addEventListener('click', function() {
      if (typeof Module._velkor_press_key === 'function') Module._velkor_press_key(Number(button.dataset.key));
    });
  });

  // What each technique is, with its code.
  var techniqueSection = document.getElementById('technique');
  function codeFigure(part) {
    var figure = document.createElement('figure');
    var caption = document.createElement('figcaption');
    var first = part.lines[0].number;
    var last = part.lines[part.lines.length - 1].number;
    caption.textContent = part.file + ', lines ' + first + '\u2013' + last +
      (part.compiled ? ', as the program compiles it for this technique' : '');
    var pre = document.createElement('pre');
    pre.className = 'code';
    pre.dataset.file = part.file;
    pre.tabIndex = 0;
    var code = document.createElement('code');
    var previous = null;
    part.lines.forEach(function(line) {
      var row = document.createElement('span');
      row.className = 'line' + (previous !== null && line.number !== previous + 1 ? ' gap' : '');
      row.dataset.number = String(line.number);
      row.textContent = line.text + '\n';
      code.appendChild(row);
      previous = line.number;
    });
    pre.appendChild(code);
    figure.appendChild(caption);
    figure.appendChild(pre);
    return figure;
  }
  var shownKey = null;
  function showTechnique(key) {
    var technique = lesson.techniques.filter(function(t) { return t.key === key; })[0];
    if (!technique || shownKey === key) return;
    shownKey = key;
    // The technique's button shows as the one pressed.
    Array.prototype.forEach.call(document.querySelectorAll('button.key'), function(button) {
      var label = button.querySelector('kbd').textContent;
      var technique = lesson.techniques.some(function(t) { return t.key === label; });
      if (technique) button.setAttribute('aria-pressed', label === key ? 'true' : 'false');
    });
    techniqueSection.hidden = false;
    techniqueSection.dataset.key = key;
    document.getElementById('technique-name').textContent = technique.name ? key + ': ' + technique.name : key;
    document.getElementById('technique-text').textContent = technique.text;
    var holder = document.getElementById('technique-code');
    holder.textContent = '';
    technique.code.forEach(function(part) { holder.appendChild(codeFigure(part)); });
  }
  var inUse = document.getElementById('in-use');
  var start = lesson.techniques.filter(function(t) { return t.start; })[0];
  if (start) {
    inUse.textContent = 'In use: ' + start.key + (start.name ? ': ' + start.name : '') + ' (the start)';
    showTechnique(start.key);
  }

  // The overlay's lines (platform/PageText.h): its first line names what
  // is in use, a line that says "refused" why a key did nothing.
  var overlayLines = document.getElementById('overlay-lines');
  var overlayText = document.getElementById('overlay-text');
  var refusal = document.getElementById('refusal');
  window.velkorPageText = function(lines, shown) {
    var text = lines.join('\n').replace(/\n+$/, '');
    if (text === '') return;
    if (overlayText.textContent !== text) overlayText.textContent = text;
    overlayLines.hidden = false;
    overlayLines.dataset.shown = shown ? 'yes' : 'no';
    var first = lines[0] || '';
    var line = 'In use: ' + first;
    if (first && inUse.textContent !== line) inUse.textContent = line;
    var key = /^([^:\s]+): /.exec(first);
    if (key) showTechnique(key[1]);
    else if (first === 'Reference') showTechnique('R');
    var refused = lines.filter(function(l) { return /\brefused\b/.test(l); })[0] || '';
    if (refusal.textContent !== refused) refusal.textContent = refused;
    refusal.hidden = refused === '';
  };

  // emscripten ends a run by throwing its ExitStatus through whatever was
  // running; that is the end already shown, not an error, and the console
  // is not told otherwise.
  function isExit(error) {
    return !!error && (error.name === 'ExitStatus' || /^Program terminated with exit\(/.test(String(error.message)));
  }

  // A script or file that cannot be loaded (a server without the .wasm or
  // .data file, say) leaves a line instead of a page that waits for ever.
  window.addEventListener('error', function(event) {
    if (isExit(event.error) || /^(Uncaught )?ExitStatus/.test(event.message || '')) {
      event.preventDefault();
      return;
    }
    var what = event.message || (event.target && event.target.src ? 'cannot load ' + event.target.src : 'an error');
    failed(what);
  }, true);
  window.addEventListener('unhandledrejection', function(event) {
    if (isExit(event.reason)) {
      event.preventDefault();
      return;
    }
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
