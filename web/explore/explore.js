// SPDX-License-Identifier: GPL-3.0-or-later
// The explorer page: the view of a cubic (its equation, the centre of the
// view and its half height), kept in the URL's fragment
// (#eq=...&c=X,Y&r=R) and in the browser's history, changed by the mouse,
// touch and keys, and drawn by the exact engine in a Web Worker
// (explore_worker.js) at the canvas' device resolution; after each figure
// the same worker tells the curve's facts in sentences for the view, and on
// request the view that fits the curve's features and the SVG of the view.
// While a drawing is
// on its way the last figure is shown moved and scaled to the new view; a
// drawing that a newer view supersedes is abandoned with its worker. The
// centre is kept as decimal text and moved in exact steps (BigInt) of a
// millionth of a pixel, so that zooming and panning work at any depth; the
// half height is a double, which holds any scale.
'use strict';

const canvas = document.getElementById('canvas');
const context = canvas.getContext('2d');
const equationBox = document.getElementById('equation');
const mistakeLine = document.getElementById('mistake');
const shown = {
  cursor: document.getElementById('cursor'),
  scale: document.getElementById('scale'),
  region: document.getElementById('region'),
  read: document.getElementById('read'),
  status: document.getElementById('status'),
  description: document.getElementById('description'),
};

const kStartView = {eq: 'y^2 = x^3 - x', x: '0', y: '0', r: 5};
// The half heights the view keeps to: far inside the doubles it is
// computed in, and beyond them the engine's exact region takes over.
const kSmallestHalfHeight = 1e-290, kLargestHalfHeight = 1e290;

let view = {...kStartView};

// ---- The view and the URL ----

// A number as the engine and velmora-plot read it: the shortest decimal
// that gives the same double back.
function decimal(value) {
  return String(value === 0 ? 0 : value);
}

function fragmentOf(v) {
  return `#eq=${encodeURIComponent(v.eq)}&c=${v.x},${v.y}&r=${decimal(v.r)}`;
}

// ---- Exact decimal centres ----

// A decimal number as the engine reads it (at most three exponent digits).
const kDecimal = /^([-+]?)(\d*)(?:\.(\d*))?(?:[eE]([-+]?\d{1,3}))?$/;

function isDecimal(text) {
  const match = kDecimal.exec(text);
  return match !== null && (match[2] || match[3] || '') !== '';
}

// A decimal text as a count of units 10^e, rounded to the nearest.
function unitsOf(text, e) {
  const match = kDecimal.exec(text);
  const fraction = match[3] || '';
  const exponent = Number(match[4] || 0) - fraction.length;
  let units = BigInt((match[2] || '') + fraction || '0');
  if (exponent >= e) {
    units *= 10n ** BigInt(exponent - e);
  } else {
    const divisor = 10n ** BigInt(e - exponent);
    units = (2n * units + divisor) / (2n * divisor);
  }
  return match[1] === '-' ? -units : units;
}

// A count of units 10^e as decimal text: plain digits unless it would take
// more than 40 places, then with an exponent.
function textOf(units, e) {
  if (units === 0n) return '0';
  while (units % 10n === 0n) {
    units /= 10n;
    e += 1;
  }
  const sign = units < 0n ? '-' : '';
  const digits = (units < 0n ? -units : units).toString();
  if (e >= 0) return sign + (e <= 20 ? digits + '0'.repeat(e) : `${digits}e${e}`);
  if (-e > 40) return `${sign}${digits}e${e}`;
  const padded = digits.padStart(1 - e, '0');
  return `${sign}${padded.slice(0, padded.length + e)}.${padded.slice(padded.length + e)}`;
}

// The unit of the centre's steps at pixel step s: a millionth of a pixel.
function unitExponent(s) {
  return Math.floor(Math.log10(s)) - 6;
}

// A coordinate moved by `pixels` pixels of step s.
function shifted(text, pixels, s) {
  const e = unitExponent(s);
  return textOf(unitsOf(text, e) + BigInt(Math.round(pixels * (s / 10 ** e))), e);
}

// How many pixels of step s coordinate a lies beyond b.
function pixelsBetween(a, b, s) {
  const e = unitExponent(s);
  return (Number(unitsOf(a, e) - unitsOf(b, e)) * (s / 10 ** e)) / s;
}

// The view of a fragment; null when it does not name one. A '+' stays a
// '+' (1e+30), unlike a form's encoding.
function viewOf(fragment) {
  const fields = {};
  for (const part of fragment.replace(/^#/, '').split('&')) {
    const equals = part.indexOf('=');
    if (equals < 0) continue;
    try {
      fields[part.slice(0, equals)] = decodeURIComponent(part.slice(equals + 1));
    } catch (error) {
      return null;
    }
  }
  if (fields.eq === undefined) return null;
  const centre = (fields.c || '0,0').split(',');
  const r = Number(fields.r || '5');
  if (centre.length !== 2 || !centre.every(isDecimal) || !(r > 0) || !Number.isFinite(r)) {
    return null;
  }
  return {eq: fields.eq, x: centre[0], y: centre[1], r: r};
}

// Each view change is one step of the browser's history, but a run of
// them from one gesture (a wheel turned, a drag) is one step in all.
let gestureUntil = 0;
function setView(next, gesture) {
  next.r = Math.min(Math.max(next.r, kSmallestHalfHeight), kLargestHalfHeight);
  const now = performance.now();
  const fragment = fragmentOf(next);
  if (fragment !== location.hash) {
    if (gesture && now < gestureUntil) {
      history.replaceState(null, '', fragment);
    } else {
      history.pushState(null, '', fragment);
    }
  }
  gestureUntil = gesture ? now + 600 : 0;
  view = next;
  scheduleDrawing();
}

window.addEventListener('popstate', () => {
  const restored = viewOf(location.hash);
  if (!restored) return;
  view = restored;
  equationBox.value = view.eq;
  scheduleDrawing();
});

// ---- Pixels and the plane ----

// The pixel step of a view on the canvas as it is now: square pixels, the
// rows spanning the view's height.
function step(v) {
  return (2 * v.r) / (canvas.height - 1);
}

// How far a device pixel position (column, row) of the canvas lies right
// of and above its centre, in pixels; pixel k's centre is at k.
function fromCentre(column, row) {
  return {right: column - (canvas.width - 1) / 2, up: (canvas.height - 1) / 2 - row};
}

function devicePixelOf(event) {
  const box = canvas.getBoundingClientRect();
  return {
    column: ((event.clientX - box.left) * canvas.width) / box.width - 0.5,
    row: ((event.clientY - box.top) * canvas.height) / box.height - 0.5,
  };
}

// The view zoomed by `factor` (below 1 zooms in) about a device pixel
// position, which stays on the same point of the plane.
function zoomedAbout(v, factor, column, row) {
  const s = step(v), at = fromCentre(column, row);
  return {
    eq: v.eq,
    x: shifted(v.x, at.right * (1 - factor), s),
    y: shifted(v.y, at.up * (1 - factor), s),
    r: v.r * factor,
  };
}

function panned(v, columns, rows) {
  const s = step(v);
  return {eq: v.eq, x: shifted(v.x, -columns, s), y: shifted(v.y, rows, s), r: v.r};
}

// The coordinate `pixels` pixels from a centre coordinate, to a tenth of
// the pixel step.
function coordinate(text, pixels, s) {
  const e = Math.floor(Math.log10(s)) - 1;
  return textOf(unitsOf(shifted(text, pixels, s), e), e);
}

// ---- The worker and the drawings ----

// The engine is compiled once; each worker instantiates it.
const engineCode = WebAssembly.compileStreaming(fetch('velmora-explore.wasm'));
let worker = null;
let latest = 0;
// The last figure drawn and its view, for the previews.
let figure = null;

function startWorker() {
  const started = new Worker('explore_worker.js');
  engineCode.then((code) => started.postMessage({code: code}));
  started.onmessage = (event) => receive(event.data);
  started.onerror = (event) => {
    shown.status.textContent = 'the engine failed: ' + (event.message || 'unknown error');
  };
  return started;
}

let scheduled = false;
function scheduleDrawing() {
  showPreview();
  if (scheduled) return;
  scheduled = true;
  requestAnimationFrame(() => {
    scheduled = false;
    requestDrawing();
  });
}

// The requests: a drawing or the facts of a figure give way to a newer one
// (the one running is abandoned with its worker), but an SVG or a fit asked
// for is always answered, and what is asked for while one runs waits for
// it. `running` is the request in the worker, `waiting` those after it.
let running = null;
let waiting = [];
const kGivesWay = new Set(['draw', 'describe']);

// Asks the worker for `kind` of a view (by default the view as it is now,
// on the canvas as it is now).
function ask(kind, of = {...view, width: canvas.width, height: canvas.height}) {
  const request = {kind: kind, view: of};
  if (running && !(kGivesWay.has(running.kind) && kGivesWay.has(kind))) {
    // One drawing or description waiting is enough: the newest.
    if (kGivesWay.has(kind)) waiting = waiting.filter((r) => !kGivesWay.has(r.kind));
    waiting.push(request);
    return;
  }
  send(request);
}

function send(request) {
  if (running) {
    worker.terminate();
    worker = null;
  }
  if (!worker) worker = startWorker();
  latest += 1;
  running = {...request, id: latest};
  const v = request.view;
  worker.postMessage({
    id: latest,
    kind: request.kind,
    equation: v.eq,
    x: v.x,
    y: v.y,
    r: decimal(v.r),
    width: v.width,
    height: v.height,
  });
}

function requestDrawing() {
  canvas.dataset.state = 'drawing';
  shown.status.textContent = 'drawing…';
  ask('draw');
}

// The facts of the figure on the canvas, unless they are shown already.
function requestDescription() {
  if (canvas.dataset.state === 'drawn' && canvas.dataset.described !== canvas.dataset.drawn) {
    ask('describe', figure.view);
  }
}

const kAnswers = {
  draw: receiveFigure,
  describe: receiveDescription,
  fit: receiveFit,
  svg: receiveSvg,
};

function receive(answer) {
  if (!running || answer.id !== running.id) return;
  const answered = running;
  running = null;
  kAnswers[answered.kind](answer, answered.view);
  if (!running && waiting.length > 0) send(waiting.shift());
}

function receiveFigure(answer, drawnView) {
  if (answer.outcome !== 0) {
    showMistake(drawnView.eq, answer);
    canvas.dataset.state = 'mistake';
    canvas.dataset.drawn = fragmentOf(drawnView);
    return;
  }
  mistakeLine.textContent = '';
  if (answer.width !== canvas.width || answer.height !== canvas.height) return scheduleDrawing();
  const image = new ImageData(new Uint8ClampedArray(answer.pixels), answer.width, answer.height);
  context.putImageData(image, 0, 0);
  const copy = document.createElement('canvas');
  copy.width = answer.width;
  copy.height = answer.height;
  copy.getContext('2d').putImageData(image, 0, 0);
  figure = {canvas: copy, view: drawnView};
  shown.region.textContent = answer.region.split(',').join(', ');
  shown.read.textContent = polynomialText(answer.coefficients.split(','));
  shown.status.textContent = `${answer.width}×${answer.height} pixels in ` +
      `${Math.round(answer.milliseconds)} ms`;
  showScale();
  canvas.dataset.region = answer.region;
  canvas.dataset.milliseconds = String(answer.milliseconds);
  canvas.dataset.engineBytes = String(answer.engineBytes);
  canvas.dataset.drawn = fragmentOf(drawnView);
  canvas.dataset.state = 'drawn';
  requestDescription();
}

// The sentences of velmora-plot --describe for the view, one a line.
function receiveDescription(answer, describedView) {
  const text = answer.outcome === 0 ? answer.text : `No facts: ${answer.text}.`;
  shown.description.replaceChildren(...text.trimEnd().split('\n').map((sentence) => {
    const line = document.createElement('p');
    line.textContent = sentence;
    return line;
  }));
  canvas.dataset.described = fragmentOf(describedView);
}

// The view of the rectangle of the curve's features, each side within the
// canvas; the start view for a curve without any.
function receiveFit(answer) {
  if (answer.outcome !== 0) {
    shown.status.textContent = 'no fit: ' + answer.text;
    return;
  }
  if (answer.text === '') {
    setView({...kStartView, eq: view.eq}, false);
    return;
  }
  const [xMin, xMax, yMin, yMax] = answer.text.split(',').map(Number);
  const aspect = (canvas.height - 1) / (canvas.width - 1);
  setView({
    eq: view.eq,
    x: decimal((xMin + xMax) / 2),
    y: decimal((yMin + yMax) / 2),
    r: Math.max((yMax - yMin) / 2, ((xMax - xMin) / 2) * aspect),
  }, false);
}

function receiveSvg(answer) {
  if (answer.outcome !== 0) {
    shown.status.textContent = 'no SVG: ' + answer.text;
  } else {
    download(new Blob([answer.text], {type: 'image/svg+xml'}), 'cubic.svg');
  }
}

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The mistake under the box as velmora-plot's command line names it, and
// the equation with a mark under the place.
function showMistake(equation, answer) {
  if (answer.outcome === 1) {
    const characters = Array.from(equation);
    const mark = ' '.repeat(Math.min(answer.position - 1, characters.length)) + '^';
    mistakeLine.textContent = `position ${answer.position}: ${answer.message}\n` +
        `${characters.join('')}\n${mark}`;
  } else {
    mistakeLine.textContent = answer.message;
  }
  shown.status.textContent = 'not drawn';
  shown.read.textContent = shown.region.textContent = shown.description.textContent = '–';
}

const kTermNames = ['x^3', 'x*y^2', 'x^2*y', 'y^3', 'x^2', 'x*y', 'y^2', 'x', 'y', ''];
function polynomialText(coefficients) {
  let text = '';
  coefficients.forEach((c, k) => {
    if (c === '0') return;
    const negative = c.startsWith('-');
    const magnitude = negative ? c.slice(1) : c;
    const factor = kTermNames[k] === '' ? magnitude :
        magnitude === '1' ? kTermNames[k] : `${magnitude}*${kTermNames[k]}`;
    text += text === '' ? (negative ? '-' : '') + factor : (negative ? ' - ' : ' + ') + factor;
  });
  return text + ' = 0';
}

// The last figure moved and scaled to the view asked for, until its own
// drawing comes.
function showPreview() {
  if (!figure || figure.view.eq !== view.eq || figure.view.width !== canvas.width ||
      figure.view.height !== canvas.height) {
    return;
  }
  const s = step(view), old = step(figure.view);
  const scale = old / s;
  const w = canvas.width - 1, h = canvas.height - 1;
  const left = pixelsBetween(figure.view.x, view.x, s) + (w / 2) * (1 - scale);
  const top = pixelsBetween(view.y, figure.view.y, s) + (h / 2) * (1 - scale);
  context.fillStyle = 'white';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.drawImage(figure.canvas, left, top, canvas.width * scale, canvas.height * scale);
  showScale();
}

function showScale() {
  const s = step(view);
  shown.scale.textContent = `1 pixel = ${s.toPrecision(3)}; half height ${view.r.toPrecision(6)}`;
}

// ---- The canvas at device resolution ----

function fitCanvas() {
  const ratio = window.devicePixelRatio || 1;
  const width = Math.max(2, Math.round(canvas.clientWidth * ratio));
  const height = Math.max(2, Math.round(canvas.clientHeight * ratio));
  if (width === canvas.width && height === canvas.height) return;
  canvas.width = width;
  canvas.height = height;
  scheduleDrawing();
}
new ResizeObserver(fitCanvas).observe(canvas);

// ---- Mouse, touch and keys ----

canvas.addEventListener('wheel', (event) => {
  event.preventDefault();
  const lines = event.deltaMode === 1 ? event.deltaY * 40 : event.deltaY;
  const factor = Math.exp(Math.min(Math.max(lines, -600), 600) / 300);
  const at = devicePixelOf(event);
  setView(zoomedAbout(view, factor, at.column, at.row), true);
}, {passive: false});

// The pointers down on the canvas, by id: one drags, two pinch.
const pointers = new Map();
canvas.addEventListener('pointerdown', (event) => {
  // A drag or a pinch is a step of its own, even right after a wheel turn.
  gestureUntil = 0;
  canvas.focus();
  canvas.setPointerCapture(event.pointerId);
  pointers.set(event.pointerId, devicePixelOf(event));
});
function pointerUp(event) {
  pointers.delete(event.pointerId);
  gestureUntil = 0;
}
canvas.addEventListener('pointerup', pointerUp);
canvas.addEventListener('pointercancel', pointerUp);
canvas.addEventListener('pointermove', (event) => {
  const at = devicePixelOf(event);
  const s = step(view), offset = fromCentre(at.column, at.row);
  shown.cursor.textContent =
      `x = ${coordinate(view.x, offset.right, s)}, y = ${coordinate(view.y, offset.up, s)}`;
  const before = pointers.get(event.pointerId);
  if (!before) return;
  if (pointers.size === 1) {
    pointers.set(event.pointerId, at);
    setView(panned(view, at.column - before.column, at.row - before.row), true);
    return;
  }
  // Two fingers: the view follows their middle and the distance between them.
  const [first, second] = [...pointers.entries()];
  const other = first[0] === event.pointerId ? second[1] : first[1];
  const apart = (a, b) => Math.hypot(a.column - b.column, a.row - b.row);
  pointers.set(event.pointerId, at);
  const middleBefore = {column: (before.column + other.column) / 2, row: (before.row + other.row) / 2};
  const middle = {column: (at.column + other.column) / 2, row: (at.row + other.row) / 2};
  const factor = apart(before, other) / Math.max(apart(at, other), 1);
  const moved = panned(view, middle.column - middleBefore.column, middle.row - middleBefore.row);
  setView(zoomedAbout(moved, factor, middle.column, middle.row), true);
});

canvas.addEventListener('dblclick', (event) => {
  const at = devicePixelOf(event);
  setView(zoomedAbout(view, 0.5, at.column, at.row), false);
});

canvas.addEventListener('keydown', (event) => {
  const tenth = canvas.height / 10;
  const centre = {column: (canvas.width - 1) / 2, row: (canvas.height - 1) / 2};
  const moves = {
    ArrowLeft: () => panned(view, tenth, 0),
    ArrowRight: () => panned(view, -tenth, 0),
    ArrowUp: () => panned(view, 0, tenth),
    ArrowDown: () => panned(view, 0, -tenth),
    '+': () => zoomedAbout(view, 0.5, centre.column, centre.row),
    '=': () => zoomedAbout(view, 0.5, centre.column, centre.row),
    '-': () => zoomedAbout(view, 2, centre.column, centre.row),
  };
  const move = moves[event.key];
  if (!move) return;
  event.preventDefault();
  setView(move(), false);
});

document.getElementById('equation-form').addEventListener('submit', (event) => {
  event.preventDefault();
  setView({...view, eq: equationBox.value}, false);
});

// The view of the curve's finite singular points, flexes and ovals.
document.getElementById('fit').addEventListener('click', () => ask('fit'));

document.getElementById('png').addEventListener('click', () => {
  canvas.toBlob((blob) => download(blob, 'cubic.png'), 'image/png');
});

// The curve of the view traced as SVG, the canvas' size.
document.getElementById('svg').addEventListener('click', () => ask('svg'));

// ---- The start ----

// A link's fragment is written again as the page writes it (the same view).
const opened = viewOf(location.hash);
if (opened) view = opened;
history.replaceState(null, '', fragmentOf(view));
equationBox.value = view.eq;
fitCanvas();
