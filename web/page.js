// SPDX-License-Identifier: GPL-3.0-or-later
// VELMORA's web page: the part of velmora.js that runs the page around the
// program (built in with --pre-js). It fetches the program with a loading
// note (and says plainly when velmora.wasm cannot be had), keeps drive C: in
// the browser's storage (drive_store.js: shared safely by the page's tabs,
// and a page without storage runs on and says that nothing is kept), starts
// the program, fits the canvas to the window at 4:3 with whole-pixel scaling,
// keeps the keyboard on the canvas, lists the files of C: with their
// downloads (saved pictures also as PNG, decoded by the program's own
// decoder, as saved and as the screen shows them), offers the print-outs,
// and shows "start again" when the program has ended. window.velmoraPage
// tells tests how far it is.

var velmoraPage = {
  // 'loading', 'running', 'ended', 'stopped' (the program was aborted) or
  // 'unloadable' (velmora.wasm could not be fetched or started).
  state: 'loading',
  exitCode: null,
  // Milliseconds from the start of the page's navigation to the first screen.
  firstScreenMs: null,
  // How many times the program has started waiting for a key, and when it
  // last did; when the last key was typed (performance.now() milliseconds).
  waits: 0,
  lastWaitMs: null,
  lastKeyMs: null,
  // The files of C: as last kept in the browser's storage ("name:size" each,
  // sorted); always empty when the browser keeps nothing for the page.
  keptFiles: [],
  // Whether the browser keeps the page's files at all.
  storage: null,
  // The notes the page has shown about the files, oldest first.
  notes: [],
};
window.velmoraPage = velmoraPage;

(function() {
var kPageFolder = '/velmora';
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

// A note about the files of C:, kept on the panel until the next one.
function note(text) {
  velmoraPage.notes.push(text);
  element('note').textContent = text;
}

// Every file below the folder: {name (relative path), path, size}; the
// temporary files of the program's writer are left out.
function filesIn(folder, prefix) {
  var files = [];
  FS.readdir(folder).forEach(function(entry) {
    if (entry === '.' || entry === '..' || entry.indexOf('.velmora-') === 0) return;
    var path = folder + '/' + entry;
    var stat = FS.stat(path);
    if (FS.isDir(stat.mode)) {
      files = files.concat(filesIn(path, prefix + entry + '/'));
    } else {
      files.push({name: prefix + entry, path: path, size: stat.size});
    }
  });
  return files.sort(function(a, b) {
    return a.name < b.name ? -1 : a.name > b.name ? 1 : 0;
  });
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

// The picture as the screen shows it: its width kept, its height made 3/4
// of the width, each row of the result taken from the picture's row under
// its middle (as the canvas scales the screen, without blurring).
function atFourByThree(picture) {
  var width = picture.width, height = Math.round(picture.width * 3 / 4);
  var scaled = new ImageData(width, height);
  var rowBytes = width * 4;
  for (var y = 0; y < height; y++) {
    var from = Math.floor((2 * y + 1) * picture.height / (2 * height));
    scaled.data.set(picture.data.subarray(from * rowBytes, (from + 1) * rowBytes), y * rowBytes);
  }
  return scaled;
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

// A link that offers the picture as a PNG download once the browser has encoded it.
function pngLink(text, className, name, picture) {
  var link = document.createElement('a');
  link.textContent = text;
  link.className = className;
  pngOf(picture, function(blob) {
    if (!blob) return;
    link.download = name;
    link.href = URL.createObjectURL(blob);
    fileUrls.push(link.href);
  });
  return link;
}

function sizeText(bytes) {
  return bytes < 1024 ? bytes + ' B' : Math.round(bytes / 1024) + ' KB';
}

// Shows the files of C: as they are now, each with its download, pictures
// also as PNG: as saved and, when the picture's pixels are not square on the
// screen, as the screen shows it at 4:3.
function showFiles() {
  var files = filesIn(kPageFolder, '');
  var named = files.map(function(file) {
    return file.name + ':' + file.size;
  });
  velmoraPage.keptFiles = velmoraDriveStore.keeps() ? named : [];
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
      item.append(' ', pngLink('PNG', 'png', file.name + '.png', picture));
      if (picture.width * 3 !== picture.height * 4) {
        item.append(
            ' ', pngLink('PNG 4:3', 'png43', file.name + '.4x3.png', atFourByThree(picture)));
      }
    }
    list.append(item);
  });
  element('no-files').hidden = files.length > 0;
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
  showFiles();
  element('end-text').textContent =
      'The program has ended' + (exitCode ? ' with exit code ' + exitCode : '') + '.';
  element('ended').hidden = false;
  setState('ended');
  element('start-again').focus();
}

// The program was aborted (a trap in the WebAssembly, say): only a reload
// starts it again. Before the program has started, the page could not load it.
function stopped(error) {
  if (velmoraPage.state === 'loading') {
    unloadable('it did not start (' + error + ')');
    return;
  }
  if (velmoraPage.state === 'stopped' || velmoraPage.state === 'unloadable') return;
  element('end-text').textContent = 'The program stopped: ' + error;
  element('ended').hidden = false;
  setState('stopped');
}

// The program cannot run in this page: the loading note gives way to why.
function unloadable(reason) {
  if (velmoraPage.state === 'unloadable') return;
  setState('unloadable');
  element('loading').textContent = 'VELMORA could not be loaded: ' + reason +
      '. Check that velmora.wasm is beside this page on the server, then reload the page.';
}

// Fetches velmora.wasm itself, so that a failure is told as what it is.
function instantiateProgram(imports, receiveInstance) {
  fetch('velmora.wasm')
      .then(
          function(response) {
            if (!response.ok) {
              throw new Error(
                  'the server answered ' + response.status +
                  (response.statusText ? ' ' + response.statusText : ''));
            }
            return response.arrayBuffer();
          },
          function(error) {
            throw new Error(error.message || String(error));
          })
      .then(function(bytes) {
        return WebAssembly.instantiate(bytes, imports).catch(function(error) {
          throw new Error(
              'velmora.wasm is not a program this browser can run (' + error.message + ')');
        });
      })
      .then(
          function(result) {
            receiveInstance(result.instance, result.module);
          },
          function(error) {
            var text = error.message;
            unloadable(
                text.indexOf('velmora.wasm') >= 0 ?
                    text :
                    'velmora.wasm could not be fetched (' + text + ')');
          });
  return {};
}

// Keeps the keyboard on the screen: a click anywhere but on a link, a button
// or a field gives the canvas the focus; while it has none, a note says so.
function keepKeysOnScreen() {
  var canvas = element('screen');
  document.addEventListener('mousedown', function(event) {
    if (event.target.closest('a, button, input, select, textarea')) return;
    event.preventDefault();
    canvas.focus();
  });
  function showFocus() {
    element('focus-hint').hidden = document.activeElement === canvas;
  }
  canvas.addEventListener('focus', showFocus);
  canvas.addEventListener('blur', function() {
    // The element that takes the focus has it only after the blur.
    setTimeout(showFocus, 0);
  });
  element('focus-hint').addEventListener('click', function() {
    canvas.focus();
  });
}

Module.instantiateWasm = instantiateProgram;
Module.onScreenSize = function() {
  if (velmoraPage.firstScreenMs === null) {
    velmoraPage.firstScreenMs = performance.now();
    element('loading').hidden = true;
  }
  fitScreen();
};
Module.onWaitForKeys = function() {
  velmoraPage.waits++;
  velmoraPage.lastWaitMs = performance.now();
};
Module.offerPrint = offerPrint;
Module.holdDrive = velmoraDriveStore.hold;
Module.releaseDrive = velmoraDriveStore.release;
Module.preRun = [function() {
  FS.mkdir(kPageFolder);
  addRunDependency('velmora-files');
  velmoraDriveStore.open(kPageFolder, showFiles, note).then(function(keeps) {
    velmoraPage.storage = keeps;
    showFiles();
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
keepKeysOnScreen();
element('screen').addEventListener('keydown', function() {
  velmoraPage.lastKeyMs = performance.now();
});
})();
