// The page's side of the web backend (web_backend.cpp): the <canvas> the
// console is shown in, the page's input gathered into a queue that the
// backend drains at each frame, the Fullscreen API, the waits that yield to
// the browser, and the persistent storage. Linked with --js-library.
mergeInto(LibraryManager.library, {
  $GlyphWeb: {
    canvas: null,
    context: null,
    // The picture's pixels as the canvas takes them, over the program's
    // memory: made again only when the buffer or the memory moves.
    image: null,
    imageAt: 0,
    imageBuffer: null,
    // Input not yet taken by the backend: flat records of kEventFields ints.
    queue: [],
    // The wake-up of a wait in progress, and its timer.
    wake: null,
    timer: 0,
    wheelLeft: 0,
    wheelUp: 0,
    hidden: false,
    // What the tests and the page read (window.glyphconsole): flips,
    // frames presented, when the first one was, whether the stored files
    // were loaded, and the stores made.
    state: null,

    // KeyboardEvent.code of the keys whose code does not depend on the
    // layout, and the backend's code for each (see platform.h's key::).
    named: {
      Backspace: 8, Tab: 9, Enter: 13, NumpadEnter: 14, Pause: 19, CapsLock: 20, Escape: 27,
      Space: 32, PageUp: 33, PageDown: 34, End: 35, Home: 36, ArrowLeft: 37, ArrowUp: 38,
      ArrowRight: 39, ArrowDown: 40, PrintScreen: 44, Insert: 45, Delete: 46, MetaLeft: 91,
      OSLeft: 91, MetaRight: 92, OSRight: 92, ContextMenu: 93, NumpadMultiply: 106,
      NumpadAdd: 107, NumpadSubtract: 109, NumpadDecimal: 110, NumpadDivide: 111, NumLock: 144,
      ScrollLock: 145, ShiftLeft: 160, ShiftRight: 161, ControlLeft: 162, ControlRight: 163,
      AltLeft: 164, AltRight: 165,
    },
    // The backend's code of a key event, 0 for a key without one. Letters,
    // digits and punctuation are named by what the key types unshifted in
    // the layout in use, as on the desktop.
    keyCode: function(e) {
      // The punctuation keys' characters on a US layout, unshifted, their
      // codes and their KeyboardEvent.code, in the same order. Kept in the
      // function: the library's objects are copied without their quotes.
      var punctuation = ";=,-./`[\\]'";
      var codes = [186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222];
      var usKeys = ['Semicolon', 'Equal', 'Comma', 'Minus', 'Period', 'Slash', 'Backquote',
                    'BracketLeft', 'Backslash', 'BracketRight', 'Quote'];
      var code = e.code || '';
      if (GlyphWeb.named[code] !== undefined) return GlyphWeb.named[code];
      var m = /^F([0-9]+)$/.exec(code);
      if (m && +m[1] >= 1 && +m[1] <= 24) return 111 + (+m[1]);
      m = /^Numpad([0-9])$/.exec(code);
      if (m) return 96 + (+m[1]);
      var k = e.key || '';
      if (k.length === 1) {
        var upper = k.toUpperCase();
        if (upper >= 'A' && upper <= 'Z' && k.toLowerCase() !== upper) return upper.charCodeAt(0);
        if (k >= '0' && k <= '9') return k.charCodeAt(0);
        var at = punctuation.indexOf(k);
        if (at >= 0) return codes[at];
      }
      // Shift gave the key another character: its unshifted one is the US
      // layout's for the digit row and punctuation.
      if (e.shiftKey) {
        m = /^Digit([0-9])$/.exec(code);
        if (m) return 48 + (+m[1]);
        var us = usKeys.indexOf(code);
        if (us >= 0) return codes[us];
      }
      return 0;
    },

    // The errno of a storage error: the file system's own, or what the
    // browser's refusal means (its quota used up, or storage denied).
    storageErrno: function(error) {
      if (error.errno) return error.errno;
      var name = error.name || (error.target && error.target.error && error.target.error.name) || '';
      return name === 'QuotaExceededError' ? {{{ cDefine('ENOSPC') }}} : {{{ cDefine('EACCES') }}};
    },

    push: function(type, a, b, c, d, e) {
      GlyphWeb.queue.push(type, a | 0, b | 0, c | 0, d | 0, e | 0);
      GlyphWeb.wakeUp();
    },
    // Ends a wait in progress: from a timer, so that the program runs
    // outside the event's handler.
    wakeUp: function() {
      if (!GlyphWeb.wake) return;
      var wake = GlyphWeb.wake;
      GlyphWeb.wake = null;
      clearTimeout(GlyphWeb.timer);
      GlyphWeb.timer = setTimeout(wake, 0);
    },
    // The pointer in the page's device pixels, which the console's picture
    // is fitted to.
    point: function(e) {
      var ratio = window.devicePixelRatio || 1;
      return [Math.floor(e.clientX * ratio), Math.floor(e.clientY * ratio)];
    },
    pageSize: function() {
      var ratio = window.devicePixelRatio || 1;
      return [Math.floor(window.innerWidth * ratio), Math.floor(window.innerHeight * ratio)];
    },

    listen: function() {
      var push = GlyphWeb.push;
      var key = function(down) {
        return function(e) {
          var code = GlyphWeb.keyCode(e);
          // The browser's own keys stay its own: reload, its tools, and
          // whatever is pressed with Ctrl or the Command key. Every other
          // key is the program's, and scrolls or opens nothing.
          var browser = e.code === 'F5' || e.code === 'F12' || e.ctrlKey || e.metaKey;
          if (!browser) e.preventDefault();
          if (code !== 0) push(down ? 1 : 2, code);
          if (!down) return;
          // The character typed, as one code point; Ctrl with a key (but
          // not AltGr, which some systems report as Ctrl+Alt) types none.
          var k = e.key || '';
          var chars = Array.from(k);
          if (chars.length === 1 && !e.metaKey && !(e.ctrlKey && !e.altKey)) {
            var cp = chars[0].codePointAt(0);
            if (cp >= 32 && cp !== 127) push(3, cp);
          }
        };
      };
      window.addEventListener('keydown', key(true), true);
      window.addEventListener('keyup', key(false), true);
      // Buttons: 1 left, 2 right, 3 middle; the page's 0, 2 and 1.
      var button = function(e) {
        return e.button === 0 ? 1 : e.button === 2 ? 2 : e.button === 1 ? 3 : 0;
      };
      window.addEventListener('mousedown', function(e) {
        var p = GlyphWeb.point(e);
        var b = button(e);
        if (b !== 0) e.preventDefault();
        // Focus the page itself, as a click in a window does.
        window.focus();
        push(4, b, p[0], p[1]);
      }, true);
      window.addEventListener('mouseup', function(e) {
        var p = GlyphWeb.point(e);
        push(5, button(e), p[0], p[1]);
      }, true);
      window.addEventListener('mousemove', function(e) {
        var p = GlyphWeb.point(e);
        push(6, 0, p[0], p[1]);
      }, true);
      // A pointer the browser took over, or whose capture went, sends no
      // release: every button held counts as let go.
      var letGo = function() { push(12); };
      window.addEventListener('pointercancel', letGo, true);
      window.addEventListener('lostpointercapture', letGo, true);
      window.addEventListener('contextmenu', function(e) { e.preventDefault(); }, true);
      window.addEventListener('wheel', function(e) {
        e.preventDefault();
        var p = GlyphWeb.point(e);
        // A notch is a line, or about 100 pixels where the browser counts
        // pixels; a smaller turn (a touchpad's) adds up until it makes one.
        var unit = e.deltaMode === 1 ? 1 : e.deltaMode === 2 ? 1 / 3 : 100;
        GlyphWeb.wheelLeft += e.deltaX / unit;
        GlyphWeb.wheelUp -= e.deltaY / unit;
        var dx = Math.trunc(GlyphWeb.wheelLeft), dy = Math.trunc(GlyphWeb.wheelUp);
        if (dx === 0 && dy === 0) return;
        GlyphWeb.wheelLeft -= dx;
        GlyphWeb.wheelUp -= dy;
        push(7, dx, dy, p[0], p[1]);
      }, {capture: true, passive: false});
      window.addEventListener('focus', function() { push(8, 1); });
      window.addEventListener('blur', function() { push(8, 0); });
      document.addEventListener('mouseenter', function() { push(11, 1); });
      document.addEventListener('mouseleave', function() { push(11, 0); });
      var resized = function() {
        var size = GlyphWeb.pageSize();
        push(9, size[0], size[1]);
      };
      window.addEventListener('resize', resized);
      document.addEventListener('fullscreenchange', resized);
      document.addEventListener('visibilitychange', function() {
        GlyphWeb.hidden = document.hidden;
        push(10, document.hidden ? 1 : 0);
      });
      GlyphWeb.hidden = document.hidden;
    },
  },

  glyphconsole_web_open__deps: ['$GlyphWeb'],
  glyphconsole_web_open: function(width, height, title) {
    var first = GlyphWeb.canvas === null;
    var canvas = document.getElementById('screen');
    if (!canvas) {
      canvas = document.createElement('canvas');
      canvas.id = 'screen';
      document.body.appendChild(canvas);
    }
    // One canvas pixel per console pixel; the page scales it.
    canvas.width = width;
    canvas.height = height;
    canvas.style.position = 'absolute';
    canvas.style.imageRendering = 'pixelated';
    GlyphWeb.canvas = canvas;
    GlyphWeb.context = canvas.getContext('2d', {alpha: false});
    GlyphWeb.image = null;
    document.title = UTF8ToString(title);
    if (first) {
      GlyphWeb.state = window.glyphconsole = window.glyphconsole || {};
      GlyphWeb.state.frames = GlyphWeb.state.frames || 0;
      GlyphWeb.state.flips = GlyphWeb.state.flips || 0;
      GlyphWeb.listen();
    }
  },

  // The page's size in device pixels, into the two ints at `out`.
  glyphconsole_web_page_size__deps: ['$GlyphWeb'],
  glyphconsole_web_page_size: function(out) {
    var size = GlyphWeb.pageSize();
    HEAP32[out >> 2] = size[0];
    HEAP32[(out >> 2) + 1] = size[1];
  },

  // Puts the changed rectangle (x, y, w, h) of the picture, `pixels` being
  // width × height RGBA bytes in the program's memory, onto the canvas.
  glyphconsole_web_present__deps: ['$GlyphWeb'],
  glyphconsole_web_present: function(pixels, width, height, x, y, w, h) {
    if (GlyphWeb.image === null || GlyphWeb.imageAt !== pixels ||
        GlyphWeb.imageBuffer !== HEAPU8.buffer) {
      GlyphWeb.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4),
                                     width, height);
      GlyphWeb.imageAt = pixels;
      GlyphWeb.imageBuffer = HEAPU8.buffer;
    }
    GlyphWeb.context.putImageData(GlyphWeb.image, 0, 0, x, y, w, h);
  },

  // A flip, which put pixels on the canvas when `changed`: counted for
  // the page (flips, and frames presented).
  glyphconsole_web_flipped__deps: ['$GlyphWeb'],
  glyphconsole_web_flipped: function(changed) {
    var state = GlyphWeb.state;
    state.flips++;
    if (!changed) return;
    if (state.frames === 0) state.firstFrameTime = performance.now();
    state.frames++;
  },

  // Lays the canvas over the page's device pixels as the backend's view
  // says: at (x, y), scaled by `scale`. A CSS length is kept to 1/64 of a
  // CSS pixel, so at 1.25 or 1.75 device pixels per CSS pixel a position or
  // size given in lengths lands between device pixels and the picture is
  // blended; a transform is not rounded, so the canvas keeps its own size
  // in CSS pixels at the corner and the transform carries it onto whole
  // device pixels.
  glyphconsole_web_place__deps: ['$GlyphWeb'],
  glyphconsole_web_place: function(x, y, scale) {
    var canvas = GlyphWeb.canvas;
    var ratio = window.devicePixelRatio || 1;
    var style = canvas.style;
    style.left = '0px';
    style.top = '0px';
    style.width = canvas.width + 'px';
    style.height = canvas.height + 'px';
    style.transformOrigin = '0 0';
    style.transform = 'matrix(' + [scale / ratio, 0, 0, scale / ratio, x / ratio, y / ratio].join(',') + ')';
  },

  // Takes the oldest queued input into the six ints at `out`; 0 when none.
  glyphconsole_web_next_event__deps: ['$GlyphWeb'],
  glyphconsole_web_next_event: function(out) {
    var queue = GlyphWeb.queue;
    if (queue.length === 0) return 0;
    for (var i = 0; i < 6; i++) HEAP32[(out >> 2) + i] = queue[i];
    queue.splice(0, 6);
    return 1;
  },

  glyphconsole_web_hidden__deps: ['$GlyphWeb'],
  glyphconsole_web_hidden: function() { return GlyphWeb.hidden ? 1 : 0; },

  // Yields to the browser until input comes or `ms` milliseconds pass
  // (forever when negative).
  glyphconsole_web_wait__deps: ['$GlyphWeb'],
  glyphconsole_web_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      if (GlyphWeb.queue.length > 0) {
        wakeUp();
        return;
      }
      GlyphWeb.wake = wakeUp;
      if (ms >= 0) {
        GlyphWeb.timer = setTimeout(function() {
          GlyphWeb.wake = null;
          wakeUp();
        }, ms);
      }
    });
  },

  glyphconsole_web_set_fullscreen: function(on) {
    if (on) {
      var root = document.documentElement;
      if (root.requestFullscreen) root.requestFullscreen().catch(function() {});
    } else if (document.fullscreenElement && document.exitFullscreen) {
      document.exitFullscreen().catch(function() {});
    }
  },
  glyphconsole_web_fullscreen: function() { return document.fullscreenElement ? 1 : 0; },

  glyphconsole_web_message: function(caption, text) {
    var message = UTF8ToString(caption) + ': ' + UTF8ToString(text);
    console.warn(message);
    window.alert(message);
  },

  glyphconsole_web_time_origin: function() { return performance.timeOrigin; },

  // Keeps the directory at `path` in IndexedDB and loads what it held;
  // 0 once loaded, an errno otherwise.
  glyphconsole_web_keep__deps: ['$GlyphWeb', '$IDBFS'],
  glyphconsole_web_keep: function(path) {
    var dir = UTF8ToString(path);
    return Asyncify.handleSleep(function(wakeUp) {
      try {
        FS.mkdirTree(dir);
        // Some browsers (private modes, embedded views) offer no IndexedDB:
        // the directory then lives in memory, as long as the page.
        if (!window.indexedDB) {
          wakeUp({{{ cDefine('ENOTSUP') }}});
          return;
        }
        FS.mount(IDBFS, {}, dir);
      } catch (e) {
        wakeUp(GlyphWeb.storageErrno(e));
        return;
      }
      FS.syncfs(true, function(error) {
        var state = window.glyphconsole = window.glyphconsole || {};
        state.storageReady = !error;
        wakeUp(error ? GlyphWeb.storageErrno(error) : 0);
      });
    });
  },

  // Stores the kept directories' files in IndexedDB, in one transaction per
  // directory; 0 once stored, an errno otherwise.
  glyphconsole_web_store__deps: ['$GlyphWeb', '$IDBFS'],
  glyphconsole_web_store: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      FS.syncfs(false, function(error) {
        var state = window.glyphconsole = window.glyphconsole || {};
        if (!error) state.syncs = (state.syncs || 0) + 1;
        wakeUp(error ? GlyphWeb.storageErrno(error) : 0);
      });
    });
  },
});
