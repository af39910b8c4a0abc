// The page's side of the game (joined to the Emscripten script as its first part): the lasting
// storage of the data folder, the canvas and the page's shape, the sound, the text box over the
// game's text field, fullscreen, the wake lock in battle, the service worker, and the marks the
// page's clock keeps.
Module.canvas = document.getElementById('canvas');
// Times are the page's clock (ms since the navigation started).
// soundPeak: the loudest sample sent to the speakers so far. storage: 'lasting' (IndexedDB) or
// 'memory' (nothing outlives the page; the player is told once).
Module.ivMarks = { dataReadMs: 0, runtimeMs: 0, firstFrameMs: 0, flushes: 0, flushErrors: 0, saving: false, soundPeak: 0,
                   storage: 'lasting', notices: [] };
Module.onRuntimeInitialized = function () { Module.ivMarks.runtimeMs = performance.now(); };

// ---- The game's log ----------------------------------------------------------------------------
// Every line is a developer's note (console.debug) but warnings and errors, which say something is
// wrong (levels as the game's LogLevel: 0 debug, 1 info, 2 warn, 3 error).
Module.ivConsoleLine = function (level, line) {
  var text = 'ironvale: ' + line;
  if (level >= 3) console.error(text);
  else if (level === 2) console.warn(text);
  else console.debug(text);
};

// ---- A notice, once ---------------------------------------------------------------------------
var ivNoticeShown = {};
function ivNotice(key, text) {
  if (ivNoticeShown[key]) return;
  ivNoticeShown[key] = true;
  Module.ivMarks.notices.push(text);
  var box = document.getElementById('notice');
  document.getElementById('notice-text').textContent = text;
  box.classList.add('shown');
  document.getElementById('notice-close').onclick = function () { box.classList.remove('shown'); Module.canvas.focus(); };
}
function ivNoProgressKept(why) {
  if (Module.ivMarks.storage === 'memory') return;
  Module.ivMarks.storage = 'memory';
  console.warn('ironvale: ' + why + '; the game plays on, and keeps nothing once the page is closed');
  ivNotice('storage', 'This browser does not let the page keep data, so your progress and settings will not be ' +
                      'kept once you close the page. You can still play.');
}

// ---- The data folder --------------------------------------------------------------------------
// It lives in IndexedDB: read in before the game starts, copied out after writes. Without
// IndexedDB (some private windows, old browsers), or when it cannot be opened, the folder stays
// in memory and the game plays on.
function ivHasIndexedDB() {
  try { return typeof indexedDB === 'object' && indexedDB !== null && typeof indexedDB.open === 'function'; }
  catch (e) { return false; }
}
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  if (!ivHasIndexedDB()) {
    ivNoProgressKept('this browser has no IndexedDB');
    Module.ivMarks.dataReadMs = performance.now();
    return;
  }
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('ironvale-data');
  var done = false;
  var finish = function (err) {
    if (done) return;
    done = true;
    if (err) ivNoProgressKept('the saved profile could not be read (' + (err.message || err.name || err) + ')');
    Module.ivMarks.dataReadMs = performance.now();
    // The runtime starts in a task of its own, not in the one that read the folder in.
    setTimeout(function () { removeRunDependency('ironvale-data'); }, 0);
  };
  try { FS.syncfs(true, finish); } catch (e) { finish(e); }
});

var ivSyncAgain = false;
Module.ivFlushFiles = function () {
  if (Module.ivMarks.storage !== 'lasting' || typeof FS === 'undefined') return;
  if (Module.ivMarks.saving) { ivSyncAgain = true; return; }
  Module.ivMarks.saving = true;
  FS.syncfs(false, function (err) {
    Module.ivMarks.saving = false;
    if (err) {
      Module.ivMarks.flushErrors++;
      ivNoProgressKept('the profile could not be saved (' + (err.message || err.name || err) + ')');
    } else Module.ivMarks.flushes++;
    if (ivSyncAgain) { ivSyncAgain = false; Module.ivFlushFiles(); }
  });
};
// The files out at once, for a page going away: syncfs first reads what IndexedDB holds, and a
// page being closed runs no more callbacks, so this puts every file of the folder in one
// transaction made now and asks for its commit at once. Left to commit by itself, the
// transaction would wait for the answers to its writes to come back to the page, which a closing
// tab may never see: the browser then drops it, and the save with it.
Module.ivFlushFilesNow = function () {
  if (Module.ivMarks.storage !== 'lasting' || typeof IDBFS === 'undefined') return;
  var db = IDBFS.dbs['/data'];
  if (!db) { Module.ivFlushFiles(); return; }
  try {
    IDBFS.getLocalSet(FS.lookupPath('/data').node.mount, function (err, local) {
      if (err) throw err;
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      Object.keys(local.entries).forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (e, entry) { if (e) throw e; store.put(entry, path); });
      });
      if (transaction.commit) transaction.commit();
      transaction.oncomplete = function () { Module.ivMarks.flushes++; };
      transaction.onerror = function (e) {
        e.preventDefault();
        Module.ivMarks.flushErrors++;
        ivNoProgressKept('the profile could not be saved (' + (transaction.error && transaction.error.name) + ')');
      };
    });
  } catch (e) {
    Module.ivFlushFiles();
  }
};
// The tab closed or left: the game writes the saves it has waiting, then the files go out.
window.addEventListener('pagehide', function () {
  if (Module.calledRun && Module._ironvale_page_hidden) Module._ironvale_page_hidden();
});

// ---- The picture and the page's shape ----------------------------------------------------------
var ivContext = null, ivImage = null;
// Copies the rectangle (x, y, w, h) of the picture; returns 1 when it copied the whole picture
// instead, because the canvas was made again (it then holds nothing of the picture before).
Module.ivPutPixels = function (ptr, width, height, x, y, w, h) {
  var canvas = Module.canvas, whole = false;
  if (!ivContext || canvas.width !== width || canvas.height !== height) {
    whole = true;
    // The game turned (a phone held upright): the canvas takes the picture's new shape.
    canvas.width = width;
    canvas.height = height;
    canvas.style.setProperty('--fw', width);
    canvas.style.setProperty('--fh', height);
    ivContext = canvas.getContext('2d', { alpha: false });
    ivImage = null;
    ivPlaceBox();
  }
  // A view of the wasm memory; it is made again when the memory grows (the old one is detached).
  if (!ivImage || ivImage.data.buffer !== HEAPU8.buffer || ivImage.ptr !== ptr) {
    ivImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4), width, height);
    ivImage.ptr = ptr;
  }
  if (whole) ivContext.putImageData(ivImage, 0, 0);
  else ivContext.putImageData(ivImage, 0, 0, x, y, w, h);
  return whole ? 1 : 0;
};

Module.ivCanvasRect = function (out) {
  var r = Module.canvas.getBoundingClientRect();
  HEAPF64[(out >> 3) + 0] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
};

// What the player sees of the page: the visual viewport leaves out a phone's toolbars and its
// keyboard. The body follows its height (--view-h); the game takes its shape from it.
function ivViewport() {
  var v = window.visualViewport;
  return v ? { width: v.width, height: v.height } : { width: window.innerWidth, height: window.innerHeight };
}
// Read when it changes, not every frame: the game asks for it each frame.
var ivView = ivViewport();
function ivFollowViewport() {
  ivView = ivViewport();
  document.body.style.setProperty('--view-h', ivView.height + 'px');
  ivPlaceBox();
}
if (window.visualViewport) window.visualViewport.addEventListener('resize', ivFollowViewport);
window.addEventListener('resize', ivFollowViewport);
ivFollowViewport();
Module.ivViewportSize = function (out) {
  var v = ivView;
  HEAPF64[(out >> 3) + 0] = v.width;
  HEAPF64[(out >> 3) + 1] = v.height;
};

// ---- The first frame, and what waits for it ----------------------------------------------------
Module.ivFirstFrame = function () {
  Module.ivMarks.firstFrameMs = performance.now();
  document.body.classList.add('running');
  // Kept for playing offline; the page works the same without it (file://, old browsers). The
  // worker copies the files the page has just fetched, once the game is up.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    var later = window.requestIdleCallback || function (f) { setTimeout(f, 200); };
    later(function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('ironvale: no offline copy', e); });
    });
  }
};

// ---- Fullscreen, the phone's turn, the wake lock -------------------------------------------------
// On a phone the first tap asks for the whole screen (a page may only ask from a tap), and holds
// the picture in the way the phone is held, where the browser allows it. Installed from the home
// screen the page is already fullscreen.
var ivAskedFullscreen = false;
function ivIsPhone() {
  return window.matchMedia && window.matchMedia('(pointer: coarse)').matches && Math.min(screen.width, screen.height) < 600;
}
function ivAskFullscreen() {
  if (ivAskedFullscreen) return;
  ivAskedFullscreen = true;
  var root = document.documentElement;
  var standalone = window.matchMedia && window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  if (!ivIsPhone() || standalone || document.fullscreenElement || !root.requestFullscreen) return;
  Module.ivMarks.fullscreenAsked = true;
  root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
    var o = screen.orientation;
    if (o && o.lock) o.lock(o.type.indexOf('portrait') === 0 ? 'portrait' : 'landscape').catch(function () {});
  }).catch(function () {});
}
Module.canvas.addEventListener('touchend', ivAskFullscreen, { passive: true });

// A battle keeps the screen awake (the browser lets go of the lock when the page is hidden, so it
// is asked again when the page comes back).
var ivWake = { battle: false, lock: null, asking: false };
function ivHoldWake() {
  if (!ivWake.battle || ivWake.lock || ivWake.asking || document.hidden || !navigator.wakeLock) return;
  ivWake.asking = true;
  navigator.wakeLock.request('screen').then(function (lock) {
    ivWake.asking = false;
    ivWake.lock = lock;
    lock.addEventListener('release', function () { if (ivWake.lock === lock) ivWake.lock = null; });
    if (!ivWake.battle) ivReleaseWake();
  }).catch(function () { ivWake.asking = false; });
}
function ivReleaseWake() {
  var lock = ivWake.lock;
  ivWake.lock = null;
  if (lock) lock.release().catch(function () {});
}
Module.ivBattleRunning = function (running) {
  ivWake.battle = running;
  Module.ivMarks.battle = running;
  if (running) ivHoldWake(); else ivReleaseWake();
};
Module.ivWakeLocked = function () { return !!ivWake.lock; };
document.addEventListener('visibilitychange', function () { if (!document.hidden) ivHoldWake(); });

// ---- The text box over the game's text field ------------------------------------------------------
var ivBox = { element: document.getElementById('text-entry'), field: null };
Module.ivTyping = false;
function ivPlaceBox() {
  if (!ivBox) return;  // called while the page script is still being read
  var box = ivBox.element, f = ivBox.field;
  if (!f) {
    box.style.display = 'none';
    return;
  }
  var r = Module.canvas.getBoundingClientRect();
  var sx = r.width / (Module.canvas.width || 1), sy = r.height / (Module.canvas.height || 1);
  box.style.left = (r.left + f.x * sx) + 'px';
  box.style.top = (r.top + f.y * sy) + 'px';
  box.style.width = (f.w * sx) + 'px';
  box.style.height = (f.h * sy) + 'px';
  box.style.display = 'block';
}
Module.ivPlaceTextEntry = function (x, y, w, h, text, focused, limit) {
  var box = ivBox.element;
  ivBox.field = x < 0 ? null : { x: x, y: y, w: w, h: h };
  Module.ivTextEntryState = ivBox.field ? { text: text, focused: focused, x: x, y: y, w: w, h: h } : null;
  if (limit > 0) box.maxLength = limit; else box.removeAttribute('maxlength');
  if (box.value !== text) box.value = text;
  ivPlaceBox();
  if (!ivBox.field && document.activeElement === box) box.blur();
};
ivBox.element.addEventListener('focus', function () {
  Module.ivTyping = true;
  if (Module.calledRun) Module._ironvale_text_focus(1);
});
ivBox.element.addEventListener('blur', function () {
  Module.ivTyping = false;
  if (Module.calledRun) Module._ironvale_text_focus(0);
});
ivBox.element.addEventListener('input', function () {
  if (!Module.calledRun) return;
  var box = ivBox.element;
  var kept = Module.ccall('ironvale_text_value', 'string', ['string'], [box.value]);
  if (kept !== box.value) box.value = kept;
});
// A touch or click on the picture elsewhere ends the typing (the canvas keeps its touches to
// itself, so the box would not lose the focus on its own).
['touchstart', 'mousedown'].forEach(function (type) {
  Module.canvas.addEventListener(type, function () {
    if (document.activeElement === ivBox.element) ivBox.element.blur();
  }, { capture: true, passive: true });
});
ivBox.element.addEventListener('keydown', function (e) {
  // Enter ends the edit, as the game's own Enter does; Escape too.
  if (e.key === 'Enter' || e.key === 'Escape') { e.preventDefault(); ivBox.element.blur(); }
});

// ---- Sound ----------------------------------------------------------------------------------------
// Browsers start it only from a touch, a click or a key, so the first of those makes it. The
// game's batches of samples go to a worklet that plays them from a queue of its own (one message
// a batch); until it is up, or where there is none (an older browser, a page not served
// securely), each batch is a buffer and a source node of its own, which cost more calls and
// leave garbage behind.
var ivSound = { context: null, next: 0, paused: false, feed: null };
var ivSoundRate = 44100;  // AudioSystem::kSampleRate
// A lead of a batch (WebAudioOutput::kBatchSamples) and a late frame, so a late frame does not
// click; a queue grown long (a stalled tab) is cut.
var ivSoundLead = 0.07, ivSoundMostQueued = 0.3;
var ivFeedCode = 'class IronvaleFeed extends AudioWorkletProcessor {' +
  ' constructor(o) { super(); var p = o.processorOptions; this.lead = p.lead; this.most = p.most;' +
  '  this.chunks = []; this.at = 0; this.queued = 0; this.playing = false;' +
  '  this.port.onmessage = (e) => {' +
  '   if (e.data === null) { this.chunks = []; this.at = 0; this.queued = 0; this.playing = false; return; }' +
  '   if (this.queued + e.data.length > this.most) return;' +
  '   this.chunks.push(e.data); this.queued += e.data.length; }; }' +
  ' process(inputs, outputs) {' +
  '  var out = outputs[0][0], n = out.length, i = 0;' +
  '  if (!this.playing && this.queued >= this.lead) this.playing = true;' +
  '  while (this.playing && i < n && this.chunks.length) {' +
  '   var c = this.chunks[0], take = Math.min(n - i, c.length - this.at);' +
  '   out.set(c.subarray(this.at, this.at + take), i); i += take; this.at += take; this.queued -= take;' +
  '   if (this.at === c.length) { this.chunks.shift(); this.at = 0; } }' +
  '  if (i < n) { out.fill(0, i); this.playing = false; }' +
  '  for (var k = 1; k < outputs[0].length; ++k) outputs[0][k].set(out);' +
  '  return true; } }' +
  'registerProcessor("ironvale-feed", IronvaleFeed);';
function ivStartFeed(ctx) {
  if (!ctx.audioWorklet || typeof AudioWorkletNode !== 'function' || ctx.sampleRate !== ivSoundRate) return;
  var url = URL.createObjectURL(new Blob([ivFeedCode], { type: 'application/javascript' }));
  ctx.audioWorklet.addModule(url).then(function () {
    var feed = new AudioWorkletNode(ctx, 'ironvale-feed', {
      numberOfInputs: 0, outputChannelCount: [1],
      processorOptions: { lead: Math.round(ivSoundLead * ivSoundRate), most: Math.round(ivSoundMostQueued * ivSoundRate) } });
    feed.connect(ctx.destination);
    ivSound.feed = feed;
  }).catch(function () { /* the buffers go on */ }).finally(function () { URL.revokeObjectURL(url); });
}
function ivStartSound() {
  if (!ivSound.context) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try { ivSound.context = new Context({ sampleRate: ivSoundRate, latencyHint: 'interactive' }); }
    catch (e) { ivSound.context = new Context(); }
    ivStartFeed(ivSound.context);
  }
  if (ivSound.context.state !== 'running' && !ivSound.paused) ivSound.context.resume();
}
['touchend', 'mousedown', 'keydown'].forEach(function (type) {
  window.addEventListener(type, ivStartSound, { capture: true, passive: true });
});
Module.ivSoundState = function () { return ivSound.context ? ivSound.context.state : 'none'; };
Module.ivPauseSound = function (paused) {
  ivSound.paused = !!paused;
  if (!ivSound.context) return;
  // What was queued before the page went away is not played when it comes back.
  if (ivSound.feed) ivSound.feed.port.postMessage(null);
  if (paused) ivSound.context.suspend(); else ivSound.context.resume();
};
// A batch of samples (about two frames'); peak: its loudest sample.
Module.ivQueueSound = function (ptr, count, rate, peak) {
  var ctx = ivSound.context;
  if (!ctx || ctx.state !== 'running') return;
  var samples = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count);
  if (peak > Module.ivMarks.soundPeak) Module.ivMarks.soundPeak = peak;
  if (ivSound.feed && rate === ivSoundRate) {
    var chunk = samples.slice();
    ivSound.feed.port.postMessage(chunk, [chunk.buffer]);
    return;
  }
  var now = ctx.currentTime;
  if (ivSound.next < now + 0.01) ivSound.next = now + ivSoundLead;
  if (ivSound.next > now + ivSoundMostQueued) return;
  var buffer = ctx.createBuffer(1, count, rate);
  buffer.copyToChannel(samples, 0);
  var source = ctx.createBufferSource();
  source.buffer = buffer;
  source.connect(ctx.destination);
  source.start(ivSound.next);
  ivSound.next += count / rate;
};
