// SPDX-License-Identifier: GPL-3.0-or-later
// The explorer's Web Worker: runs the exact engine (velmora-explore.js and
// its .wasm) away from the page, so that the page never waits for a
// drawing. A request is {id, kind, equation, x, y, r, width, height} (the
// view's centre and half height as decimal texts, the canvas in device
// pixels). For kind 'draw' the answer carries the same id and either the
// figure's RGBA pixels (transferred, not copied), the region and the
// coefficients as read, or the mistake with its position; for 'describe',
// 'fit' and 'svg' it carries a text: the sentences, the rectangle or the
// SVG, or the reason there is none. The page ends this worker when it
// supersedes a drawing still running, and starts another; its first
// message is the engine's compiled WebAssembly module, so that a new
// worker only instantiates it.
importScripts('velmora-explore.js');

let receiveCode;
const engine = new Promise((resolve) => {
  receiveCode = resolve;
}).then((code) => createExploreEngine({
  instantiateWasm: (imports, done) => {
    WebAssembly.instantiate(code, imports).then((instance) => done(instance, code));
    return {};
  },
}));

// The text answers: the sentences of the view, the rectangle that Fit
// shows, the SVG of the view.
const kTextCalls = {
  describe: (module, r) => module.ccall(
      'velmora_explore_describe', 'number',
      ['string', 'string', 'string', 'string', 'number', 'number'],
      [r.equation, r.x, r.y, r.r, r.width, r.height]),
  fit: (module, r) => module.ccall('velmora_explore_fit', 'number', ['string'], [r.equation]),
  svg: (module, r) => module.ccall(
      'velmora_explore_svg', 'number', ['string', 'string', 'string', 'string', 'number', 'number'],
      [r.equation, r.x, r.y, r.r, r.width, r.height]),
};

onmessage = async (event) => {
  if (event.data.code) {
    receiveCode(event.data.code);
    return;
  }
  const request = event.data;
  const module = await engine;
  const started = performance.now();
  if (request.kind !== 'draw') {
    const outcome = kTextCalls[request.kind](module, request);
    postMessage({
      id: request.id,
      kind: request.kind,
      outcome: outcome,
      text: module.ccall('velmora_explore_text', 'string', [], []),
      milliseconds: performance.now() - started,
    });
    return;
  }
  const outcome = module.ccall(
      'velmora_explore_draw', 'number',
      ['string', 'string', 'string', 'string', 'number', 'number'],
      [request.equation, request.x, request.y, request.r, request.width, request.height]);
  const answer = {
    id: request.id,
    kind: request.kind,
    outcome: outcome,
    width: request.width,
    height: request.height,
  };
  if (outcome === 0) {
    const bytes = request.width * request.height * 4;
    const start = module.ccall('velmora_explore_pixels', 'number', [], []);
    answer.pixels = module.HEAPU8.slice(start, start + bytes).buffer;
    answer.region = module.ccall('velmora_explore_region', 'string', [], []);
    answer.coefficients = module.ccall('velmora_explore_coefficients', 'string', [], []);
  } else {
    answer.message = module.ccall('velmora_explore_message', 'string', [], []);
    answer.position = module.ccall('velmora_explore_position', 'number', [], []);
  }
  answer.milliseconds = performance.now() - started;
  // The engine's memory, which the page's own heap does not count.
  answer.engineBytes = module.HEAPU8.length;
  postMessage(answer, answer.pixels ? [answer.pixels] : []);
};
