// The page around the game: sizes the canvas to the viewport, starts the game once this tab
// holds the game's lock, keeps saves in IndexedDB, and gives the game the phone browser's
// ways of sharing, copying, vibrating, going back and opening links.
(function () {
  'use strict';

  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var saving = false;
  var saveAgain = false;
  var saveWaiters = [];

  function showStatus(text, isError) {
    status.textContent = text;
    status.className = isError ? 'shown error' : (text ? 'shown' : '');
  }

  // --- What the game asks of the page (called from C++ through EM_JS) ---------------------
  var shell = {
    // Copies the in-memory home folder to IndexedDB. A save while one is being written is
    // written right after it, so the last save is never lost to an earlier one still running.
    syncSaves: function () {
      if (!globalThis.Module || !Module.FS) return;
      if (saving) { saveAgain = true; return; }
      saving = true;
      Module.FS.syncfs(false, function (error) {
        saving = false;
        if (error) console.warn('quillmap: the saved data could not be written: ' + error);
        if (saveAgain) { saveAgain = false; shell.syncSaves(); return; }
        var waiters = saveWaiters; saveWaiters = [];
        waiters.forEach(function (done) { done(!error); });
      });
    },
    // Resolves once every save so far is in IndexedDB (the tests wait on it).
    savesWritten: function () {
      return new Promise(function (resolve) {
        if (!saving) { resolve(true); return; }
        saveWaiters.push(resolve);
      });
    },
    openInNewTab: function (url) {
      if (!/^https?:\/\//i.test(url)) return 0;
      var opened = window.open(url, '_blank', 'noopener,noreferrer');
      // With noopener the browser returns null even when the tab opened.
      return 1;
    },
    // The game's picture: the system's share sheet where the browser can share files, else a
    // download of the PNG.
    sharePicture: function (name, bytes) {
      var file = new File([bytes], name, { type: 'image/png' });
      if (navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
        navigator.share({ files: [file], title: 'Quillmap' }).catch(function (error) {
          if (error && error.name !== 'AbortError') download(file);
        });
        return 1;
      }
      download(file);
      return 1;
    },
    copyText: function (text) {
      if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
      navigator.clipboard.writeText(text).catch(function (error) {
        console.warn('quillmap: the clipboard took no text: ' + error);
      });
      return 1;
    },
    vibrate: function () {
      if (navigator.vibrate) navigator.vibrate(40);
    },
    setFullscreen: function (on) {
      if (on && !document.fullscreenElement && document.documentElement.requestFullscreen) {
        document.documentElement.requestFullscreen().catch(function () {});
      } else if (!on && document.fullscreenElement && document.exitFullscreen) {
        document.exitFullscreen().catch(function () {});
      }
      return 1;
    },
    gameStopped: function (exitCode) {
      shell.syncSaves();
      showStatus(exitCode === 0 ? 'Quillmap has closed. Reload the page to play again.'
                                : 'Quillmap stopped with an error. Reload the page to try again.', exitCode !== 0);
    },
    // Where a test or the console can read the game's state.
    state: function () {
      if (!globalThis.Module || !Module.ccall) return null;
      return JSON.parse(Module.ccall('quillmap_state_json', 'string', [], []));
    },
    // Window pixels (what the state reports) per CSS pixel.
    pixelRatio: function () {
      return canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1;
    },
    ready: false,
  };
  globalThis.quillmapShell = shell;

  function download(file) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); link.remove(); }, 1000);
  }

  // --- The phone's conventions ---------------------------------------------------------------
  // Touches belong to the game: no page scrolling, pinch zoom or double-tap zoom.
  ['touchstart', 'touchmove', 'touchend', 'gesturestart'].forEach(function (type) {
    document.addEventListener(type, function (event) {
      if (event.target === canvas && event.cancelable) event.preventDefault();
    }, { passive: false });
  });
  document.addEventListener('contextmenu', function (event) {
    if (event.target === canvas) event.preventDefault();
  });

  // The back button: one history entry of our own is kept; going back from it is the game's
  // back key, and the entry is put back so the next back press comes to the game too.
  function armBack() { history.pushState({ quillmap: true }, ''); }
  window.addEventListener('popstate', function () {
    if (shell.ready && Module._quillmap_back_key) Module._quillmap_back_key();
    armBack();
  });

  // The safe-area insets (notches, rounded corners, the home bar) as CSS gives them.
  var probe = document.getElementById('safe-area');
  function sendSafeArea() {
    if (!shell.ready || !Module._quillmap_set_safe_area) return;
    var style = getComputedStyle(probe);
    var ratio = shell.pixelRatio();
    Module._quillmap_set_safe_area(parseFloat(style.paddingTop) * ratio, parseFloat(style.paddingRight) * ratio,
                                   parseFloat(style.paddingBottom) * ratio, parseFloat(style.paddingLeft) * ratio);
  }
  window.addEventListener('resize', sendSafeArea);
  window.addEventListener('orientationchange', function () {
    // Some phones report the new size only after the rotation has settled.
    setTimeout(function () { window.dispatchEvent(new Event('resize')); }, 250);
  });

  // A tab closed or put away keeps what was saved.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') shell.syncSaves();
  });
  window.addEventListener('pagehide', function () { shell.syncSaves(); });

  // --- Starting ------------------------------------------------------------------------------
  function printLine(line) {
    if (/^\[error\]/.test(line)) console.error(line);
    else if (/^\[warning\]/.test(line)) console.warn(line);
    else console.log(line);
  }

  function startGame() {
    showStatus('Loading…');
    globalThis.Module = {
      canvas: canvas,
      print: printLine,
      printErr: printLine,
      setStatus: function (text) {
        var match = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
        if (match) showStatus('Loading… ' + Math.round(100 * match[1] / match[2]) + '%');
      },
      onRuntimeInitialized: function () {
        shell.ready = true;
        showStatus('');
        sendSafeArea();
      },
      onAbort: function (what) {
        showStatus('Quillmap stopped with an error. Reload the page to try again.', true);
      },
    };
    armBack();
    var script = document.createElement('script');
    script.src = 'quillmap.js';
    script.onerror = function () { showStatus('The game could not be loaded.', true); };
    document.body.appendChild(script);
  }

  function supported() {
    // Tail calls are part of the game's code; without them the module does not compile.
    try {
      return typeof WebAssembly === 'object' && WebAssembly.validate(new Uint8Array([
        0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 6, 1, 4, 0, 18, 0, 11]));
    } catch (e) { return false; }
  }

  if (!supported()) {
    showStatus('This browser cannot run Quillmap: it needs WebAssembly tail calls ' +
               '(Chrome 112, Firefox 121, Safari 18.2 or newer).', true);
    return;
  }

  // One tab plays at a time: two would write over each other's saves.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request('quillmap-game', { ifAvailable: true }, function (lock) {
      if (!lock) {
        showStatus('Quillmap is already open in another tab or window. Close it there to play here.', true);
        document.body.classList.add('elsewhere');
        return undefined;
      }
      startGame();
      // The lock is held for as long as the page lives.
      return new Promise(function () {});
    });
  } else {
    startGame();
  }

  if ('serviceWorker' in navigator) {
    // A registration that exists already is not checked again by register(): the update
    // asks the server for a newer build on every visit, so the next one starts with it.
    // A build already on its way in is left to finish: a second check would start it over.
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      if (!registration.installing && !registration.waiting) return registration.update();
      return undefined;
    }).catch(function (error) {
      if (navigator.onLine !== false) console.warn('quillmap: no offline copy: ' + error);
    });
  }
})();
