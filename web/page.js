// The page's side of the game (joined to the Emscripten script as its first part): the lasting
// storage of the data folder, the canvas, the sound, and the marks the page's clock keeps.
Module.canvas = document.getElementById('canvas');
// Times are the page's clock (ms since the navigation started).
// soundPeak: the loudest sample sent to the speakers so far.
Module.ivMarks = { dataReadMs: 0, runtimeMs: 0, firstFrameMs: 0, flushes: 0, flushErrors: 0, saving: false, soundPeak: 0 };
Module.onRuntimeInitialized = function () { Module.ivMarks.runtimeMs = performance.now(); };

// The data folder lives in IndexedDB: read in before the game starts, copied out after writes.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('ironvale-data');
  FS.syncfs(true, function (err) {
    if (err) console.error('ironvale: the saved profile could not be read', err);
    Module.ivMarks.dataReadMs = performance.now();
    removeRunDependency('ironvale-data');
  });
});

var ivSyncAgain = false;
Module.ivFlushFiles = function () {
  if (Module.ivMarks.saving) { ivSyncAgain = true; return; }
  Module.ivMarks.saving = true;
  FS.syncfs(false, function (err) {
    Module.ivMarks.saving = false;
    if (err) { Module.ivMarks.flushErrors++; console.error('ironvale: the profile could not be saved', err); }
    else Module.ivMarks.flushes++;
    if (ivSyncAgain) { ivSyncAgain = false; Module.ivFlushFiles(); }
  });
};
window.addEventListener('pagehide', function () { if (typeof FS !== 'undefined') Module.ivFlushFiles(); });

var ivContext = null, ivImage = null;
Module.ivPutPixels = function (ptr, width, height) {
  // The picture turns with the page (960 x 540 wide, 540 x 960 upright): the canvas follows.
  if (!ivContext || Module.canvas.width !== width || Module.canvas.height !== height) {
    Module.canvas.width = width;
    Module.canvas.height = height;
    ivContext = Module.canvas.getContext('2d', { alpha: false });
    ivImage = null;
  }
  // A view of the wasm memory; it is made again when the memory grows (the old one is detached).
  if (!ivImage || ivImage.data.buffer !== HEAPU8.buffer || ivImage.ptr !== ptr) {
    ivImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, ptr, width * height * 4), width, height);
    ivImage.ptr = ptr;
  }
  ivContext.putImageData(ivImage, 0, 0);
};

Module.ivCanvasRect = function (out) {
  var r = Module.canvas.getBoundingClientRect();
  HEAPF64[(out >> 3) + 0] = r.left;
  HEAPF64[(out >> 3) + 1] = r.top;
  HEAPF64[(out >> 3) + 2] = r.width;
  HEAPF64[(out >> 3) + 3] = r.height;
};

Module.ivFirstFrame = function () {
  Module.ivMarks.firstFrameMs = performance.now();
  document.body.classList.add('running');
};

// Sound: browsers start it only from a touch, a click or a key, so the first of those makes it.
var ivSound = { context: null, next: 0, paused: false };
function ivStartSound() {
  if (!ivSound.context) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    try { ivSound.context = new Context({ sampleRate: 44100, latencyHint: 'interactive' }); }
    catch (e) { ivSound.context = new Context(); }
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
  if (paused) ivSound.context.suspend(); else ivSound.context.resume();
};
Module.ivQueueSound = function (ptr, count, rate) {
  var ctx = ivSound.context;
  if (!ctx || ctx.state !== 'running') return;
  var now = ctx.currentTime;
  // A little lead so a late frame does not click; a queue grown long (a stalled tab) is cut.
  if (ivSound.next < now + 0.01) ivSound.next = now + 0.05;
  if (ivSound.next > now + 0.3) return;
  var samples = HEAPF32.subarray(ptr >> 2, (ptr >> 2) + count);
  for (var i = 0; i < count; ++i) if (Math.abs(samples[i]) > Module.ivMarks.soundPeak) Module.ivMarks.soundPeak = Math.abs(samples[i]);
  var buffer = ctx.createBuffer(1, count, rate);
  buffer.copyToChannel(samples, 0);
  var source = ctx.createBufferSource();
  source.buffer = buffer;
  source.connect(ctx.destination);
  source.start(ivSound.next);
  ivSound.next += count / rate;
};
