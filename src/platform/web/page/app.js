// The station's screen in the browser: frames from the program drawn on a 640 x 350 canvas
// scaled to the window, keys and the pointer sent back, tones played once sound is allowed.
'use strict';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const stateText = document.getElementById('state');
const takeButton = document.getElementById('take');
const soundButton = document.getElementById('sound');

// What the page knows of the screen; tests read it too.
const station = { frames: 0, width: 0, height: 0, aspect: 4 / 3, indices: null,
                  palette: [], role: '', image: null };
window.vantro = station;

let socket = null;
let applying = Promise.resolve();

// ---- frames ----------------------------------------------------------------------------------

function u16(view, at) { return view.getUint16(at, true); }

async function inflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

async function applyFrame(buffer) {
  const view = new DataView(buffer);
  if (view.getUint8(0) !== 1) return;
  const whole = (view.getUint8(1) & 1) !== 0;
  const width = u16(view, 2), height = u16(view, 4), aspect = u16(view, 6) / 1000;
  const palette = [];
  let at = 8;
  for (let i = 0; i < 16; i++, at += 3)
    palette.push([view.getUint8(at), view.getUint8(at + 1), view.getUint8(at + 2)]);
  const count = u16(view, at);
  at += 2;
  const rects = [];
  for (let i = 0; i < count; i++, at += 8)
    rects.push({ x: u16(view, at), y: u16(view, at + 2), w: u16(view, at + 4), h: u16(view, at + 6) });
  const pixels = await inflate(new Uint8Array(buffer, at));
  if (whole || width !== station.width || height !== station.height) {
    station.width = width;
    station.height = height;
    station.indices = new Uint8Array(width * height);
    station.image = context.createImageData(width, height);
    canvas.width = width;
    canvas.height = height;
    fitCanvas();
  }
  const paletteChanged = JSON.stringify(palette) !== JSON.stringify(station.palette);
  station.palette = palette;
  if (aspect > 0 && aspect !== station.aspect) {
    station.aspect = aspect;
    fitCanvas();
  }
  let from = 0;
  for (const r of rects) {
    for (let y = r.y; y < r.y + r.h; y++) {
      station.indices.set(pixels.subarray(from, from + r.w), y * width + r.x);
      from += r.w;
    }
  }
  paint(paletteChanged && !whole ? [{ x: 0, y: 0, w: width, h: height }] : rects);
  station.frames++;
}

// Colours the changed rectangles of the canvas from the palette indices.
function paint(rects) {
  const data = station.image.data, width = station.width;
  for (const r of rects) {
    for (let y = r.y; y < r.y + r.h; y++) {
      for (let x = r.x; x < r.x + r.w; x++) {
        const i = y * width + x, rgb = station.palette[station.indices[i]];
        data[4 * i] = rgb[0];
        data[4 * i + 1] = rgb[1];
        data[4 * i + 2] = rgb[2];
        data[4 * i + 3] = 255;
      }
    }
    context.putImageData(station.image, 0, 0, r.x, r.y, r.w, r.h);
  }
}

// The largest picture of the screen's shape that the window holds, as the desktop window does.
function fitCanvas() {
  const area = canvas.parentElement.getBoundingClientRect();
  let w = area.width, h = w / station.aspect;
  if (h > area.height) {
    h = area.height;
    w = h * station.aspect;
  }
  canvas.style.width = Math.floor(w) + 'px';
  canvas.style.height = Math.floor(h) + 'px';
}
window.addEventListener('resize', fitCanvas);

// ---- the connection --------------------------------------------------------------------------

function showRole(role) {
  station.role = role;
  const texts = {
    driving: 'driving: your keys go to the station',
    watching: 'watching: another browser has the keyboard',
    viewing: 'viewing: read only',
  };
  stateText.textContent = texts[role] || role;
  stateText.className = role === 'driving' ? 'driving' : '';
  takeButton.hidden = role !== 'watching';
}

function connect() {
  socket = new WebSocket(`ws://${location.host}/ws`);
  socket.binaryType = 'arraybuffer';
  socket.onmessage = (event) => {
    if (typeof event.data !== 'string') {
      const buffer = event.data;
      applying = applying.then(() => applyFrame(buffer)).catch((e) => console.error(e));
      return;
    }
    const [word, ...rest] = event.data.split(' ');
    if (word === 'role') showRole(rest[0]);
    else if (word === 'tone') playTone(Number(rest[0]), Number(rest[1]));
  };
  socket.onclose = () => {
    stateText.textContent = 'connection lost; trying again';
    stateText.className = 'lost';
    takeButton.hidden = true;
    // A program started anew knows no session: the page then goes back to the login.
    setTimeout(() => fetch('/app.js', { method: 'HEAD' })
      .then((r) => (r.ok ? connect() : location.reload()))
      .catch(() => setTimeout(connect, 2000)), 2000);
  };
}

function send(text) {
  if (socket && socket.readyState === WebSocket.OPEN) socket.send(text);
}

takeButton.addEventListener('click', () => { send('d'); canvas.focus(); });

// ---- keys ------------------------------------------------------------------------------------

const lone = new Set(['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock', 'NumLock',
                      'ScrollLock', 'Dead', 'Unidentified', 'Process', 'OS']);

document.addEventListener('keydown', (event) => {
  if (station.role !== 'driving' || event.metaKey || lone.has(event.key)) return;
  if (event.target instanceof HTMLButtonElement && (event.key === 'Enter' || event.key === ' '))
    return;
  let mods = (event.ctrlKey ? 'c' : '') + (event.altKey ? 'a' : '') + (event.shiftKey ? 's' : '');
  send(`k ${mods || '-'} ${event.key}`);
  event.preventDefault();
});

// ---- the pointer -----------------------------------------------------------------------------

let pendingPointer = null;

function pointerAt(event) {
  const r = canvas.getBoundingClientRect();
  const x = Math.floor((event.clientX - r.left) * station.width / r.width);
  const y = Math.floor((event.clientY - r.top) * station.height / r.height);
  if (x < 0 || y < 0 || x >= station.width || y >= station.height) return null;
  return `m ${x} ${y} ${event.buttons & 3}`;
}

function sendPointer(event) {
  if (station.role !== 'driving' || !station.width) return;
  const text = pointerAt(event);
  if (!text) return;
  // A press or release goes at once; moves at most once a display frame.
  if (event.type !== 'mousemove') {
    pendingPointer = null;
    send(text);
    return;
  }
  if (pendingPointer === null) requestAnimationFrame(() => { if (pendingPointer) send(pendingPointer); pendingPointer = null; });
  pendingPointer = text;
}

for (const type of ['mousemove', 'mousedown', 'mouseup']) canvas.addEventListener(type, sendPointer);
canvas.addEventListener('mouseleave', () => { if (station.role === 'driving') send('m out'); });
canvas.addEventListener('contextmenu', (event) => event.preventDefault());
canvas.addEventListener('mousedown', () => canvas.focus());

// ---- sound -----------------------------------------------------------------------------------

let audio = null;
let soundEnds = 0;
const kTicksPerSecond = 18.2;

soundButton.addEventListener('click', () => {
  if (audio) {
    audio.close();
    audio = null;
    soundButton.textContent = 'Sound on';
  } else {
    audio = new AudioContext();
    soundEnds = 0;
    soundButton.textContent = 'Sound off';
  }
  canvas.focus();
});

// Tones follow each other as the PC speaker plays them: a square wave, rests below 37 Hz and
// the inaudible separator tones from 20000 Hz up.
function playTone(frequency, ticks) {
  if (!audio || !(ticks > 0)) return;
  const seconds = Math.min(ticks / kTicksPerSecond, 10);
  const start = Math.max(audio.currentTime, soundEnds);
  soundEnds = start + seconds;
  if (frequency < 37 || frequency >= 20000) return;
  const oscillator = audio.createOscillator();
  const gain = audio.createGain();
  oscillator.type = 'square';
  oscillator.frequency.value = frequency;
  gain.gain.value = 0.08;
  oscillator.connect(gain).connect(audio.destination);
  oscillator.start(start);
  oscillator.stop(start + seconds);
}

fitCanvas();
connect();
canvas.focus();
