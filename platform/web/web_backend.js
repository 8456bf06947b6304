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
    // The accessibility tree: its landmark, heading, grid, cells (row by
    // row) and the two live regions, made at the first call that needs them.
    tree: null,
    // The page's size last told to the backend, in device pixels.
    told: [0, 0],

    // Touch. The press of a lone finger on the stage: where it started (CSS
    // pixels), the device pixel it acts on, its timer and whether it counted
    // as a long press already. A tap is a left click there, a press held
    // still for longPress milliseconds a right click at that moment.
    press: null,
    longPress: 400,
    // A finger moving further than this (CSS pixels) is no tap or press.
    slop: 10,
    fingers: {},
    // A pinch or a pan in progress; after one, no finger taps until all
    // are lifted.
    gesture: null,
    spent: false,
    // The console's cell in console pixels (0: the page does not zoom), the
    // zoom and pan on the fitted canvas, and the box it was fitted to (CSS
    // pixels in the stage: left, top, width, height).
    cell: 0,
    zoom: 1,
    panX: 0,
    panY: 0,
    placed: [0, 0, 0, 0],
    // CSS pixels on the page per canvas pixel, as fitted.
    fit: 1,
    // The bar's number entry, while it types into the program.
    entry: null,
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

    // Storage. The kept directories' files as this page last agreed with
    // the storage, by IDBFS mount point: each file's time (ms) there. A file
    // whose time in memory differs was changed by this page since; one
    // whose stored time differs, by another page of the site (a tab).
    agreed: {},
    // Ends the program's hold on the site's storage lock, while it holds it.
    release: null,
    // The page's latest storage step: the next waits for it.
    turns: null,
    // How many times files other pages stored came into memory.
    updates: 0,

    // Runs task(done) holding the site's storage lock (one name: a site's
    // locks are its own), after the page's steps before it: other pages of
    // the site wait for `done`. Without Web Locks (older browsers, a page
    // not served securely) the steps of one page still wait for each other,
    // but two tabs may interleave theirs and a tab's store can then carry a
    // copy older than another's.
    exclusive: function(task) {
      var turn = function() {
        return new Promise(function(done) { task(done); });
      };
      GlyphWeb.turns = (GlyphWeb.turns || Promise.resolve()).then(function() {
        if (!navigator.locks || !navigator.locks.request) return turn();
        return navigator.locks.request('glyphconsole-storage', turn).catch(turn);
      });
    },
    // The directories kept in IndexedDB.
    keptMounts: function() {
      return FS.getMounts(FS.root.mount).filter(function(m) { return m.type === IDBFS; });
    },
    // Runs step(mount, next) on each kept directory in turn, then
    // done(error, changed): the first error, or the files changed in all.
    eachKept: function(step, done) {
      var mounts = GlyphWeb.keptMounts(), changed = 0;
      var next = function(i) {
        if (i === mounts.length) return done(null, changed);
        try {
          step(mounts[i], function(error, n) {
            if (error) return done(error, changed);
            changed += n || 0;
            next(i + 1);
          });
        } catch (e) {
          done(e, changed);
        }
      };
      next(0);
    },
    // Runs the requests that `make(store)` issues in one transaction of
    // mount's storage, then done(error).
    transaction: function(mount, mode, make, done) {
      IDBFS.getDB(mount.mountpoint, function(error, db) {
        if (error) return done(error);
        var over = false, t = null;
        var end = function(e) {
          if (over) return;
          over = true;
          done(e);
        };
        // A request that failed, or a step that threw, ends it unfinished.
        var failed = function(e) {
          end(e || new DOMException('storage step failed', 'UnknownError'));
          try {
            if (t) t.abort();
          } catch (ignored) { /* over already */ }
        };
        try {
          t = db.transaction([IDBFS.DB_STORE_NAME], mode);
          t.oncomplete = function() { end(null); };
          t.onabort = function() { end(t.error || new DOMException('aborted', 'AbortError')); };
          make(t.objectStore(IDBFS.DB_STORE_NAME), failed);
        } catch (e) {
          failed(e);
        }
      });
    },
    // A request of a transaction: then(result) once it succeeds, failed(error)
    // if it fails (IDBFS's own helpers lose the error).
    request: function(req, failed, then) {
      req.onsuccess = function() { if (then) then(req.result); };
      req.onerror = function() { failed(req.error); };
    },
    // Each file's time in ms, by path, of an IDBFS set.
    times: function(set) {
      var out = {};
      Object.keys(set.entries).forEach(function(path) {
        out[path] = set.entries[path]['timestamp'].getTime();
      });
      return out;
    },
    // Brings into `mount` what other pages stored there since this page
    // last agreed with the storage; the files this page changed since stay
    // as they are, for its next store. done(error, files changed).
    loadMount: function(mount, done) {
      var agreed = GlyphWeb.agreed[mount.mountpoint];
      // Never loaded: memory holds the only copy.
      if (!agreed) return done(null, 0);
      IDBFS.getLocalSet(mount, function(error, localSet) {
        if (error) return done(error);
        IDBFS.getRemoteSet(mount, function(error, remoteSet) {
          if (error) return done(error);
          var local = GlyphWeb.times(localSet), stored = GlyphWeb.times(remoteSet);
          var untouched = function(path) { return local[path] === agreed[path]; };
          var take = Object.keys(stored).filter(function(path) {
            return stored[path] !== agreed[path] && untouched(path);
          }).sort();
          var drop = Object.keys(agreed).filter(function(path) {
            return stored[path] === undefined && untouched(path);
          }).sort().reverse();
          if (take.length + drop.length === 0) return done(null, 0);
          GlyphWeb.transaction(mount, 'readonly', function(store, failed) {
            // Directories come before their files, and go after them.
            take.forEach(function(path) {
              GlyphWeb.request(store.get(path), failed, function(entry) {
                IDBFS.storeLocalEntry(path, entry, function(error) {
                  if (error) return failed(error);
                  agreed[path] = stored[path];
                });
              });
            });
            drop.forEach(function(path) {
              IDBFS.removeLocalEntry(path, function(error) {
                if (error) return failed(error);
                delete agreed[path];
              });
            });
          }, function(error) { done(error, take.length + drop.length); });
        });
      });
    },
    // Stores in one transaction what this page changed in `mount` since it
    // last agreed with the storage, leaving what other pages stored.
    storeMount: function(mount, done) {
      var agreed = GlyphWeb.agreed[mount.mountpoint] = GlyphWeb.agreed[mount.mountpoint] || {};
      IDBFS.getLocalSet(mount, function(error, localSet) {
        if (error) return done(error);
        var local = GlyphWeb.times(localSet);
        var put = Object.keys(local).filter(function(path) { return local[path] !== agreed[path]; });
        var gone = Object.keys(agreed).filter(function(path) { return local[path] === undefined; });
        if (put.length + gone.length === 0) return done(null);
        GlyphWeb.transaction(mount, 'readwrite', function(store, failed) {
          put.sort().forEach(function(path) {
            IDBFS.loadLocalEntry(path, function(error, entry) {
              if (error) return failed(error);
              GlyphWeb.request(store.put(entry, path), failed);
            });
          });
          gone.sort().reverse().forEach(function(path) {
            GlyphWeb.request(store.delete(path), failed);
          });
        }, function(error) {
          if (!error) {
            put.forEach(function(path) { agreed[path] = local[path]; });
            gone.forEach(function(path) { delete agreed[path]; });
          }
          done(error);
        });
      });
    },
    // Brings in what other pages stored, as the page shows again or gets
    // the focus, and wakes the program when files changed.
    refresh: function() {
      GlyphWeb.exclusive(function(done) {
        GlyphWeb.eachKept(GlyphWeb.loadMount, function(error, changed) {
          if (!error && changed > 0) {
            GlyphWeb.updates++;
            GlyphWeb.push(13);
          }
          done();
        });
      });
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
    // is fitted to: where the point would be on the canvas as fitted,
    // unzoomed, so that the backend finds the console pixel under it.
    point: function(e) { return GlyphWeb.unzoomed(e.clientX, e.clientY); },
    unzoomed: function(x, y) {
      var ratio = window.devicePixelRatio || 1;
      if (GlyphWeb.zoom !== 1 || GlyphWeb.panX !== 0 || GlyphWeb.panY !== 0) {
        var box = GlyphWeb.placed;
        x = box[0] + (x - box[0] - GlyphWeb.panX) / GlyphWeb.zoom;
        y = box[1] + (y - box[1] - GlyphWeb.panY) / GlyphWeb.zoom;
      }
      return [Math.floor(x * ratio), Math.floor(y * ratio)];
    },
    // The stage's size in device pixels: the page less the bar.
    pageSize: function() {
      var ratio = window.devicePixelRatio || 1;
      var stage = document.getElementById('stage');
      if (!stage) return [Math.floor(window.innerWidth * ratio), Math.floor(window.innerHeight * ratio)];
      var r = stage.getBoundingClientRect();
      return [Math.floor(r.width * ratio), Math.floor(r.height * ratio)];
    },
    // Tells the backend the stage's size when it changed.
    resized: function() {
      var size = GlyphWeb.pageSize();
      if (size[0] === GlyphWeb.told[0] && size[1] === GlyphWeb.told[1]) return;
      GlyphWeb.told = size;
      GlyphWeb.push(9, size[0], size[1]);
    },

    // The zoom and pan, kept where the canvas still covers the stage (or
    // centred where it is narrower), shown with the placement as the
    // canvas's transform.
    showZoom: function() {
      var box = GlyphWeb.placed, stage = document.getElementById('stage');
      var z = GlyphWeb.zoom;
      var clamp = function(pan, start, size, room) {
        if (size * z <= room) return -(size * z - size) / 2;
        return Math.min(-start, Math.max(room - size * z - start, pan));
      };
      GlyphWeb.panX = clamp(GlyphWeb.panX, box[0], box[2], stage.clientWidth);
      GlyphWeb.panY = clamp(GlyphWeb.panY, box[1], box[3], stage.clientHeight);
      var k = z * GlyphWeb.fit;
      GlyphWeb.canvas.style.transform = 'matrix(' +
          [k, 0, 0, k, box[0] + GlyphWeb.panX, box[1] + GlyphWeb.panY].join(',') + ')';
    },
    // The largest zoom: until a cell is about 48 CSS pixels; none where it
    // is 28 (7 mm) or more already.
    maxZoom: function() {
      if (GlyphWeb.cell <= 0 || !GlyphWeb.canvas) return 1;
      var cell = GlyphWeb.cell * GlyphWeb.placed[2] / GlyphWeb.canvas.width;
      return cell >= 28 ? 1 : Math.max(1, 48 / cell);
    },
    // At a gesture's end the zoom is made sharp: a whole number of device
    // pixels per console pixel, the canvas's corner on a device pixel.
    settleZoom: function() {
      var ratio = window.devicePixelRatio || 1;
      var fitted = GlyphWeb.placed[2] * ratio / GlyphWeb.canvas.width;
      var whole = Math.max(Math.round(fitted), Math.round(fitted * GlyphWeb.zoom));
      GlyphWeb.zoom = whole / fitted;
      if (Math.abs(GlyphWeb.zoom - 1) < 1e-9) GlyphWeb.zoom = 1;
      var box = GlyphWeb.placed;
      GlyphWeb.panX = Math.round((box[0] + GlyphWeb.panX) * ratio) / ratio - box[0];
      GlyphWeb.panY = Math.round((box[1] + GlyphWeb.panY) * ratio) / ratio - box[1];
      GlyphWeb.showZoom();
    },

    // The progress mark of a press, filling until it counts.
    mark: function() {
      var press = GlyphWeb.press, ring = document.getElementById('press');
      if (!ring) return;
      if (!press || press.fired || press.over) {
        ring.style.display = 'none';
        return;
      }
      var done = Math.min(1, (performance.now() - press.start) / GlyphWeb.longPress);
      ring.style.left = press.x + 'px';
      ring.style.top = press.y + 'px';
      ring.style.setProperty('--done', (done * 100).toFixed(1) + '%');
      ring.style.display = 'block';
      requestAnimationFrame(GlyphWeb.mark);
    },
    // A finger's click: button 1 or 2 down and up at the device pixel, as
    // a touch.
    tap: function(button, at) {
      GlyphWeb.push(4, button, at[0], at[1], 1);
      GlyphWeb.push(5, button, at[0], at[1], 1);
    },
    // The press ends as no click: a finger slid, another came, or the
    // browser took the touch.
    dropPress: function() {
      var press = GlyphWeb.press;
      if (!press) return;
      clearTimeout(press.timer);
      press.over = true;
      GlyphWeb.press = null;
    },
    fingerList: function() {
      return Object.keys(GlyphWeb.fingers).map(function(id) { return GlyphWeb.fingers[id]; });
    },
    // A pinch of the two fingers down, or a pan with the one: the content
    // point under their middle stays under it.
    startGesture: function() {
      var f = GlyphWeb.fingerList();
      if (f.length === 0) {
        GlyphWeb.gesture = null;
        return;
      }
      var two = f.length >= 2;
      var mx = two ? (f[0][0] + f[1][0]) / 2 : f[0][0], my = two ? (f[0][1] + f[1][1]) / 2 : f[0][1];
      var box = GlyphWeb.placed, z = GlyphWeb.zoom;
      GlyphWeb.gesture = {
        two: two, zoom: z,
        apart: two ? Math.hypot(f[0][0] - f[1][0], f[0][1] - f[1][1]) || 1 : 1,
        u: (mx - box[0] - GlyphWeb.panX) / z, v: (my - box[1] - GlyphWeb.panY) / z,
      };
    },
    moveGesture: function() {
      var g = GlyphWeb.gesture, f = GlyphWeb.fingerList();
      if (!g || f.length === 0) return;
      var two = g.two && f.length >= 2;
      var mx = two ? (f[0][0] + f[1][0]) / 2 : f[0][0], my = two ? (f[0][1] + f[1][1]) / 2 : f[0][1];
      if (two) {
        var apart = Math.hypot(f[0][0] - f[1][0], f[0][1] - f[1][1]);
        GlyphWeb.zoom = Math.min(GlyphWeb.maxZoom(), Math.max(1, g.zoom * apart / g.apart));
      }
      var box = GlyphWeb.placed;
      GlyphWeb.panX = mx - box[0] - g.u * GlyphWeb.zoom;
      GlyphWeb.panY = my - box[1] - g.v * GlyphWeb.zoom;
      GlyphWeb.showZoom();
    },
    // The touch screen's fingers on the stage, as pointer events; the mouse
    // keeps its own events.
    listenTouch: function(stage) {
      var finger = function(e) { return e.pointerType === 'touch' || e.pointerType === 'pen'; };
      stage.addEventListener('pointerdown', function(e) {
        if (!finger(e)) return;
        e.preventDefault();
        document.documentElement.classList.add('touch');
        GlyphWeb.fingers[e.pointerId] = [e.clientX, e.clientY];
        var count = GlyphWeb.fingerList().length;
        if (count === 1 && !GlyphWeb.spent) {
          var press = GlyphWeb.press = {
            id: e.pointerId, x: e.clientX, y: e.clientY, at: GlyphWeb.point(e),
            start: performance.now(), fired: false, over: false,
          };
          press.timer = setTimeout(function() {
            if (press.over) return;
            press.fired = true;
            GlyphWeb.tap(2, press.at);
            // The browser refuses (and logs) a vibration before the page's
            // first tap.
            var active = !navigator.userActivation || navigator.userActivation.hasBeenActive;
            if (navigator.vibrate && active) navigator.vibrate(15);
            GlyphWeb.state.longPresses = (GlyphWeb.state.longPresses || 0) + 1;
          }, GlyphWeb.longPress);
          GlyphWeb.mark();
          return;
        }
        // A second finger: the press is no click, and the two pinch.
        GlyphWeb.dropPress();
        GlyphWeb.spent = true;
        GlyphWeb.startGesture();
      }, true);
      stage.addEventListener('pointermove', function(e) {
        if (!finger(e) || !GlyphWeb.fingers[e.pointerId]) return;
        GlyphWeb.fingers[e.pointerId] = [e.clientX, e.clientY];
        var press = GlyphWeb.press;
        if (press && press.id === e.pointerId) {
          if (Math.hypot(e.clientX - press.x, e.clientY - press.y) <= GlyphWeb.slop) return;
          // Slid: no click; in a zoomed view the finger pans.
          GlyphWeb.dropPress();
          GlyphWeb.spent = true;
          if (GlyphWeb.zoom > 1) GlyphWeb.startGesture();
          return;
        }
        GlyphWeb.moveGesture();
      }, true);
      var lifted = function(e) {
        if (!finger(e) || !GlyphWeb.fingers[e.pointerId]) return;
        delete GlyphWeb.fingers[e.pointerId];
        var press = GlyphWeb.press;
        if (press && press.id === e.pointerId) {
          GlyphWeb.dropPress();
          if (!press.fired && e.type === 'pointerup') GlyphWeb.tap(1, press.at);
        }
        if (GlyphWeb.gesture) {
          GlyphWeb.settleZoom();
          GlyphWeb.startGesture();
        }
        if (GlyphWeb.fingerList().length === 0) {
          GlyphWeb.spent = false;
          GlyphWeb.gesture = null;
        }
      };
      stage.addEventListener('pointerup', lifted, true);
      stage.addEventListener('pointercancel', lifted, true);
      // No mouse events made up from touches, no double-tap zoom, no
      // Safari pinch of the page.
      var hold = function(e) { e.preventDefault(); };
      stage.addEventListener('touchstart', hold, {passive: false});
      stage.addEventListener('touchmove', hold, {passive: false});
      stage.addEventListener('touchend', hold, {passive: false});
      document.addEventListener('gesturestart', hold, {passive: false});
      var ring = document.createElement('div');
      ring.id = 'press';
      document.body.appendChild(ring);
    },

    // A key pressed and let go, as a control's tap presses it.
    pressKey: function(code) {
      GlyphWeb.push(1, code);
      GlyphWeb.push(2, code);
    },
    // The bar's number entry: what is typed into it reaches the program as
    // typed characters (and Backspace), its Enter as Enter.
    makeEntry: function(bar) {
      var form = document.createElement('form');
      var entry = document.createElement('input');
      entry.type = 'text';
      entry.inputMode = 'numeric';
      entry.setAttribute('pattern', '[0-9]*');
      entry.setAttribute('enterkeyhint', 'go');
      entry.setAttribute('aria-label', 'Number');
      entry.autocomplete = 'off';
      form.appendChild(entry);
      bar.appendChild(form);
      var sent = '';
      entry.addEventListener('input', function() {
        var now = entry.value;
        var same = 0;
        while (same < sent.length && same < now.length && sent[same] === now[same]) same++;
        for (var i = sent.length; i > same; i--) GlyphWeb.pressKey(8);
        Array.from(now.slice(same)).forEach(function(ch) { GlyphWeb.push(3, ch.codePointAt(0)); });
        sent = now;
      });
      form.addEventListener('submit', function(e) {
        e.preventDefault();
        GlyphWeb.pressKey(13);
        entry.blur();
      });
      entry.addEventListener('focus', function() {
        entry.value = '';
        sent = '';
      });
      GlyphWeb.entry = entry;
    },

    // Seen by assistive technology only: the canvas is hidden from it and
    // this holds what the program told instead.
    makeTree: function() {
      if (GlyphWeb.tree) return GlyphWeb.tree;
      var make = function(tag, attributes, parent) {
        var element = document.createElement(tag);
        for (var name in attributes) element.setAttribute(name, attributes[name]);
        if (parent) parent.appendChild(element);
        return element;
      };
      var main = make('main', {id: 'glyphconsole-access'});
      // Out of sight, as screen-reader-only text is kept: one pixel, clipped.
      main.style.cssText = 'position:absolute;left:0;top:0;width:1px;height:1px;overflow:hidden;' +
                           'clip-path:inset(50%);white-space:nowrap;';
      var tree = {
        main: main,
        heading: make('h1', {}, main),
        grid: make('div', {role: 'grid', id: 'glyphconsole-grid', tabindex: '0'}, main),
        cells: [],
        columns: 0,
        polite: make('div', {role: 'status', 'aria-live': 'polite', id: 'glyphconsole-polite'}, main),
        assertive: make('div', {role: 'alert', 'aria-live': 'assertive',
                                id: 'glyphconsole-assertive'}, main),
      };
      document.body.appendChild(main);
      GlyphWeb.tree = tree;
      return tree;
    },

    listen: function() {
      var push = GlyphWeb.push;
      var key = function(down) {
        return function(e) {
          if (GlyphWeb.entry && e.target === GlyphWeb.entry) return;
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
      var bar = function(e) { return e.target && e.target.closest && e.target.closest('#controls'); };
      window.addEventListener('mousedown', function(e) {
        if (bar(e)) return;
        var p = GlyphWeb.point(e);
        var b = button(e);
        if (b !== 0) e.preventDefault();
        // Focus the page itself, as a click in a window does.
        window.focus();
        push(4, b, p[0], p[1]);
      }, true);
      window.addEventListener('mouseup', function(e) {
        if (bar(e)) return;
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
      window.addEventListener('focus', function() {
        push(8, 1);
        GlyphWeb.refresh();
      });
      window.addEventListener('blur', function() { push(8, 0); });
      document.addEventListener('mouseenter', function() { push(11, 1); });
      document.addEventListener('mouseleave', function() { push(11, 0); });
      var resized = GlyphWeb.resized;
      window.addEventListener('resize', resized);
      document.addEventListener('fullscreenchange', resized);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', resized);
      var stage = document.getElementById('stage');
      if (stage) {
        // The stage changes size with the page, the bar and the phone's turns.
        if (window.ResizeObserver) new ResizeObserver(resized).observe(stage);
        GlyphWeb.listenTouch(stage);
      }
      if (window.matchMedia && window.matchMedia('(any-pointer: coarse)').matches) {
        document.documentElement.classList.add('touch');
      }
      document.addEventListener('visibilitychange', function() {
        GlyphWeb.hidden = document.hidden;
        push(10, document.hidden ? 1 : 0);
        if (!document.hidden) GlyphWeb.refresh();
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
      (document.getElementById('stage') || document.body).appendChild(canvas);
    }
    // One canvas pixel per console pixel; the page scales it.
    canvas.width = width;
    canvas.height = height;
    canvas.style.position = 'absolute';
    canvas.style.imageRendering = 'pixelated';
    // The page's accessibility tree tells what the picture shows.
    canvas.setAttribute('aria-hidden', 'true');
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

  // The accessibility tree: the screen's label, the grid made afresh with
  // columns × rows empty cells, one cell's label, the focus and an
  // announcement (assertive: at once).
  glyphconsole_web_access_screen__deps: ['$GlyphWeb'],
  glyphconsole_web_access_screen: function(label) {
    var tree = GlyphWeb.makeTree();
    var text = UTF8ToString(label);
    tree.heading.textContent = text;
    tree.main.setAttribute('aria-label', text || document.title);
  },
  glyphconsole_web_access_grid__deps: ['$GlyphWeb'],
  glyphconsole_web_access_grid: function(columns, rows, label) {
    var tree = GlyphWeb.makeTree();
    var grid = tree.grid;
    grid.textContent = '';
    grid.setAttribute('aria-label', UTF8ToString(label) || 'Grid');
    grid.setAttribute('aria-rowcount', rows);
    grid.setAttribute('aria-colcount', columns);
    tree.cells = [];
    tree.columns = columns;
    for (var y = 0; y < rows; y++) {
      var row = document.createElement('div');
      row.setAttribute('role', 'row');
      row.setAttribute('aria-rowindex', y + 1);
      for (var x = 0; x < columns; x++) {
        var cell = document.createElement('div');
        cell.setAttribute('role', 'gridcell');
        cell.setAttribute('aria-colindex', x + 1);
        cell.id = 'glyphconsole-cell-' + x + '-' + y;
        row.appendChild(cell);
        tree.cells.push(cell);
      }
      grid.appendChild(row);
    }
    if (rows > 0 && columns > 0) {
      grid.setAttribute('aria-activedescendant', tree.cells[0].id);
      grid.focus({preventScroll: true});
    } else {
      grid.removeAttribute('aria-activedescendant');
    }
  },
  glyphconsole_web_access_cell__deps: ['$GlyphWeb'],
  glyphconsole_web_access_cell: function(column, row, label) {
    var tree = GlyphWeb.makeTree();
    var cell = tree.cells[row * tree.columns + column];
    if (cell) cell.textContent = UTF8ToString(label);
  },
  glyphconsole_web_access_focus__deps: ['$GlyphWeb'],
  glyphconsole_web_access_focus: function(column, row) {
    var tree = GlyphWeb.makeTree();
    var cell = tree.cells[row * tree.columns + column];
    if (cell) tree.grid.setAttribute('aria-activedescendant', cell.id);
  },
  glyphconsole_web_access_announce__deps: ['$GlyphWeb'],
  glyphconsole_web_access_announce: function(text, assertive) {
    var region = assertive ? GlyphWeb.makeTree().assertive : GlyphWeb.makeTree().polite;
    // A line of its own each time, so that the same words said again are
    // heard again; the last few stay.
    var line = document.createElement('p');
    line.textContent = UTF8ToString(text);
    region.appendChild(line);
    while (region.childNodes.length > 4) region.removeChild(region.firstChild);
  },

  // The page's size in device pixels, into the two ints at `out`.
  glyphconsole_web_page_size__deps: ['$GlyphWeb'],
  glyphconsole_web_page_size: function(out) {
    var size = GlyphWeb.told = GlyphWeb.pageSize();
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
    state.frames++;
    if (state.frames === 1) {
      state.firstFrameTime = performance.now();
      // For what the page leaves until the program shows (its service worker).
      window.dispatchEvent(new Event('glyphconsole-first-frame'));
    }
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
    GlyphWeb.fit = scale / ratio;
    GlyphWeb.placed = [x / ratio, y / ratio, canvas.width * GlyphWeb.fit, canvas.height * GlyphWeb.fit];
    // Fitted again (the page turned, or resized): unzoomed.
    GlyphWeb.zoom = 1;
    GlyphWeb.panX = GlyphWeb.panY = 0;
    if (GlyphWeb.gesture) GlyphWeb.startGesture();
    GlyphWeb.showZoom();
  },

  // The bar of controls, one per line of `layout`: kind (0 a key, 1 a key and
  // the number entry, 2 a switch), key code, words, a switch's words when
  // on, separated by tabs.
  glyphconsole_web_controls__deps: ['$GlyphWeb'],
  glyphconsole_web_controls: function(layout) {
    var bar = document.getElementById('controls');
    if (!bar) {
      bar = document.createElement('div');
      bar.id = 'controls';
      bar.setAttribute('role', 'toolbar');
      document.body.appendChild(bar);
    }
    bar.textContent = '';
    GlyphWeb.entry = null;
    UTF8ToString(layout).split('\n').forEach(function(line) {
      if (line === '') return;
      var f = line.split('\t');
      var kind = +f[0], code = +f[1];
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = f[2];
      button.dataset.key = code;
      button.dataset.off = f[2];
      button.dataset.on = f[3];
      if (kind === 2) button.setAttribute('aria-pressed', 'false');
      button.addEventListener('click', function() {
        GlyphWeb.pressKey(code);
        if (kind === 1 && GlyphWeb.entry) GlyphWeb.entry.focus();
      });
      bar.appendChild(button);
      if (kind === 1) GlyphWeb.makeEntry(bar);
    });
  },

  // The switch of key `code` on the bar shows as on or off.
  glyphconsole_web_switch__deps: ['$GlyphWeb'],
  glyphconsole_web_switch: function(code, on) {
    var button = document.querySelector('#controls button[data-key="' + code + '"]');
    if (!button) return;
    button.setAttribute('aria-pressed', on ? 'true' : 'false');
    button.textContent = on ? button.dataset.on : button.dataset.off;
  },

  // How long a press is held to count as a long one, and the console's cell
  // in console pixels (where the page offers zoom), for touch.
  glyphconsole_web_touch__deps: ['$GlyphWeb'],
  glyphconsole_web_touch: function(long_press_ms, cell) {
    if (long_press_ms > 0) GlyphWeb.longPress = long_press_ms;
    GlyphWeb.cell = cell;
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
      var mount;
      try {
        FS.mkdirTree(dir);
        // Some browsers (private modes, embedded views) offer no IndexedDB:
        // the directory then lives in memory, as long as the page.
        if (!window.indexedDB) {
          wakeUp({{{ cDefine('ENOTSUP') }}});
          return;
        }
        mount = FS.mount(IDBFS, {}, dir).mount;
      } catch (e) {
        wakeUp(GlyphWeb.storageErrno(e));
        return;
      }
      GlyphWeb.agreed[mount.mountpoint] = {};
      GlyphWeb.exclusive(function(done) {
        GlyphWeb.loadMount(mount, function(error) {
          done();
          var state = window.glyphconsole = window.glyphconsole || {};
          state.storageReady = !error;
          // Not loaded, the directory's files in memory are the only ones.
          if (error) delete GlyphWeb.agreed[mount.mountpoint];
          wakeUp(error ? GlyphWeb.storageErrno(error) : 0);
        });
      });
    });
  },

  // With `hold` 0, stores what this page changed in the kept directories,
  // one transaction per directory, under the site's storage lock unless the
  // program holds it. With 1, takes that lock for the program until
  // glyphconsole_web_release and brings in what other pages stored. 0 once
  // done, an errno otherwise.
  glyphconsole_web_store__deps: ['$GlyphWeb', '$IDBFS'],
  glyphconsole_web_store: function(hold) {
    return Asyncify.handleSleep(function(wakeUp) {
      var errno = function(error) { return error ? GlyphWeb.storageErrno(error) : 0; };
      if (hold) {
        GlyphWeb.exclusive(function(done) {
          GlyphWeb.release = done;
          GlyphWeb.eachKept(GlyphWeb.loadMount, function(error, changed) {
            if (changed > 0) GlyphWeb.updates++;
            wakeUp(errno(error));
          });
        });
        return;
      }
      var store = function(done) {
        GlyphWeb.eachKept(GlyphWeb.storeMount, function(error) {
          done();
          var state = window.glyphconsole = window.glyphconsole || {};
          if (!error) state.syncs = (state.syncs || 0) + 1;
          wakeUp(errno(error));
        });
      };
      if (GlyphWeb.release) store(function() {});
      else GlyphWeb.exclusive(store);
    });
  },
  glyphconsole_web_release__deps: ['$GlyphWeb'],
  glyphconsole_web_release: function() {
    var release = GlyphWeb.release;
    GlyphWeb.release = null;
    if (release) release();
  },
  glyphconsole_web_updates__deps: ['$GlyphWeb'],
  glyphconsole_web_updates: function() { return GlyphWeb.updates; },
});
