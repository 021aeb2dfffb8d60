// SPDX-License-Identifier: GPL-3.0-or-later
// VELMORA's web page: the part of velmora.js that runs the page around the
// program (built in with --pre-js). It keeps drive C: in the browser's
// storage (emscripten's IDBFS, mounted on /velmora), starts the program,
// fits the canvas to the window at 4:3 with whole-pixel scaling, lists the
// files of C: with their downloads (saved pictures also as PNG, decoded by
// the program's own decoder), offers the print-outs, and shows "start again"
// when the program has ended. window.velmoraPage tells tests how far it is.

var velmoraPage = {
  // 'loading', 'running', 'ended' or 'stopped' (the program was aborted).
  state: 'loading',
  exitCode: null,
  // Milliseconds from the start of the page's navigation to the first screen.
  firstScreenMs: null,
  // How many times the program has started waiting for a key, and when it
  // last did; when the last key was typed (performance.now() milliseconds).
  waits: 0,
  lastWaitMs: null,
  lastKeyMs: null,
  // The files of C: as last kept in the browser's storage ("name:size" each, sorted).
  keptFiles: [],
};
window.velmoraPage = velmoraPage;

(function() {
var kPageFolder = '/velmora';
var persisted = null;
var syncing = false;
var syncAgain = false;
var fileUrls = [];

function element(id) {
  return document.getElementById(id);
}

function setState(state) {
  velmoraPage.state = state;
  document.body.dataset.state = state;
}

function report(text) {
  element('status').textContent = text;
}

// Every file below the folder: {name (relative path), path, size, mtime}.
function filesIn(folder, prefix) {
  var files = [];
  FS.readdir(folder).forEach(function(entry) {
    if (entry === '.' || entry === '..') return;
    var path = folder + '/' + entry;
    var stat = FS.stat(path);
    if (FS.isDir(stat.mode)) {
      files = files.concat(filesIn(path, prefix + entry + '/'));
    } else {
      files.push({name: prefix + entry, path: path, size: stat.size, mtime: stat.mtime.getTime()});
    }
  });
  return files.sort(function(a, b) {
    return a.name < b.name ? -1 : a.name > b.name ? 1 : 0;
  });
}

function fingerprint(files) {
  return files
      .map(function(file) {
        return file.name + ':' + file.size + ':' + file.mtime;
      })
      .join('|');
}

// The picture file's pixels through the program's decoder, or null.
function decodePicture(path) {
  var length = lengthBytesUTF8(path) + 1;
  var memory = _malloc(length + 8);
  stringToUTF8(path, memory + 8, length);
  var pixels = _velmora_decode_picture(memory + 8, memory);
  var picture = null;
  if (pixels) {
    var width = HEAP32[memory >> 2], height = HEAP32[(memory >> 2) + 1];
    picture = new ImageData(
        new Uint8ClampedArray(HEAPU8.slice(pixels, pixels + width * height * 4).buffer), width,
        height);
  }
  _free(memory);
  return picture;
}

function pngOf(imageData, done) {
  var canvas = document.createElement('canvas');
  canvas.width = imageData.width;
  canvas.height = imageData.height;
  canvas.getContext('2d').putImageData(imageData, 0, 0);
  canvas.toBlob(done, 'image/png');
}

function downloadLink(text, name, blob) {
  var link = document.createElement('a');
  link.textContent = text;
  link.download = name;
  link.href = URL.createObjectURL(blob);
  fileUrls.push(link.href);
  return link;
}

function sizeText(bytes) {
  return bytes < 1024 ? bytes + ' B' : Math.round(bytes / 1024) + ' KB';
}

// Shows the files of C: as they are now, each with its download, pictures also as PNG.
function showFiles(files) {
  fileUrls.forEach(function(url) {
    URL.revokeObjectURL(url);
  });
  fileUrls = [];
  var list = element('files');
  list.textContent = '';
  files.forEach(function(file) {
    var item = document.createElement('li');
    item.dataset.name = file.name;
    var bytes = FS.readFile(file.path);
    item.append(downloadLink(file.name, file.name, new Blob([bytes])), ' ' + sizeText(file.size));
    var picture = decodePicture(file.path);
    if (picture) {
      item.append(' ');
      var png = document.createElement('a');
      png.textContent = 'PNG';
      png.className = 'png';
      item.append(png);
      pngOf(picture, function(blob) {
        if (!blob) return;
        png.download = file.name + '.png';
        png.href = URL.createObjectURL(blob);
        fileUrls.push(png.href);
      });
    }
    list.append(item);
  });
  element('no-files').hidden = files.length > 0;
}

// Keeps the files of C: in the browser's storage when they have changed,
// then shows them; the program runs on meanwhile.
function persist() {
  if (syncing) {
    syncAgain = true;
    return;
  }
  var files = filesIn(kPageFolder, '');
  var now = fingerprint(files);
  if (now === persisted) return;
  syncing = true;
  FS.syncfs(false, function(error) {
    syncing = false;
    if (error) {
      report('The files could not be kept in the browser: ' + error);
    } else {
      persisted = now;
      velmoraPage.keptFiles = files.map(function(file) {
        return file.name + ':' + file.size;
      });
    }
    showFiles(files);
    if (syncAgain) {
      syncAgain = false;
      persist();
    }
  });
}

// Fits the canvas into the monitor area at 4:3: its width a whole multiple
// of the screen's width in device pixels where one fits, and never blurred.
function fitScreen() {
  var canvas = element('screen');
  var monitor = element('monitor');
  var ratio = window.devicePixelRatio || 1;
  var width = Math.min(monitor.clientWidth * ratio, monitor.clientHeight * ratio * 4 / 3);
  var whole = Math.floor(width / canvas.width);
  if (whole >= 1) width = whole * canvas.width;
  canvas.style.width = width / ratio + 'px';
  canvas.style.height = Math.round(width * 3 / 4) / ratio + 'px';
}

function offerPrint(path, name) {
  var bytes = FS.readFile(path);
  FS.unlink(path);
  var item = document.createElement('li');
  item.dataset.name = name;
  var link = document.createElement('a');
  link.textContent = name;
  link.download = name;
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'image/png'}));
  item.append(link);
  element('prints').append(item);
  element('prints-box').hidden = false;
}

function start() {
  element('ended').hidden = true;
  report('');
  setState('running');
  Module.ccall('velmora_run', 'number', ['string'], [kPageFolder], {async: true})
      .then(ended, stopped);
}

function ended(exitCode) {
  velmoraPage.exitCode = exitCode;
  persist();
  element('end-text').textContent =
      'The program has ended' + (exitCode ? ' with exit code ' + exitCode : '') + '.';
  element('ended').hidden = false;
  setState('ended');
  element('start-again').focus();
}

// The program was aborted (a trap in the WebAssembly, say): only a reload
// starts it again.
function stopped(error) {
  if (velmoraPage.state === 'stopped') return;
  persist();
  element('end-text').textContent = 'The program stopped: ' + error;
  element('ended').hidden = false;
  setState('stopped');
}

Module.onScreenSize = function() {
  if (velmoraPage.firstScreenMs === null) velmoraPage.firstScreenMs = performance.now();
  fitScreen();
};
Module.onWaitForKeys = function() {
  velmoraPage.waits++;
  velmoraPage.lastWaitMs = performance.now();
  persist();
};
Module.offerPrint = offerPrint;
Module.preRun = [function() {
  FS.mkdir(kPageFolder);
  FS.mount(IDBFS, {}, kPageFolder);
  addRunDependency('velmora-files');
  FS.syncfs(true, function(error) {
    if (error) report('The files kept in the browser could not be read: ' + error);
    var files = filesIn(kPageFolder, '');
    persisted = fingerprint(files);
    velmoraPage.keptFiles = files.map(function(file) {
      return file.name + ':' + file.size;
    });
    showFiles(files);
    removeRunDependency('velmora-files');
  });
}];
Module.onRuntimeInitialized = start;
Module.onAbort = stopped;

window.addEventListener('resize', fitScreen);
element('start-again').addEventListener('click', function() {
  if (velmoraPage.state === 'stopped') {
    location.reload();
  } else {
    start();
  }
});
element('screen').addEventListener('mousedown', function() {
  element('screen').focus();
});
element('screen').addEventListener('keydown', function() {
  velmoraPage.lastKeyMs = performance.now();
});
})();
