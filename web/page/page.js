// The page around the game: checks what the browser can do, downloads the game with a progress
// bar, turns the address's test hooks into the game's command line, and does what a phone
// player expects (sound after the first tap, fullscreen, no zoom, no leaving by "back").
"use strict";

(function () {
  const cover = document.getElementById("cover");
  const status = document.getElementById("status");
  const fill = document.getElementById("fill");
  const canvas = document.getElementById("canvas");
  const query = new URLSearchParams(location.search);
  const scripted = query.has("input");

  function fail(message) {
    status.textContent = message;
    document.getElementById("bar").style.display = "none";
    cover.classList.remove("hidden");
    console.error("pounce: " + message);
  }

  // What the game needs before anything is downloaded.
  if (typeof WebAssembly !== "object") {
    fail("Pounce needs WebAssembly, which this browser does not have. Try a current Chrome, " +
         "Firefox or Safari.");
    return;
  }
  if (!document.createElement("canvas").getContext("webgl2")) {
    fail("Pounce needs WebGL 2, which this browser (or its graphics driver) does not offer. " +
         "Try a current Chrome, Firefox or Safari, with hardware acceleration on.");
    return;
  }

  // The command line the address's words stand for (the same words as `pounce play`).
  function commandLine() {
    const args = ["play"];
    if (scripted) args.push("--offscreen", "--events", "-", "--input", "/run/input.txt");
    const dataName = query.get("data");
    if (dataName !== null) {
      if (!/^[A-Za-z0-9_-]{1,64}$/.test(dataName)) {
        throw new Error("data=" + dataName + ": a name is 1 to 64 letters, digits, '-' or '_'");
      }
      args.push("--data-dir", "/persist/" + dataName);
    } else if (!scripted) {
      args.push("--data-dir", "/persist/player");
    }
    for (const word of ["level", "until", "seed", "clock", "frames", "fps"]) {
      if (query.has(word)) args.push("--" + word, query.get(word));
    }
    for (const node of query.getAll("watch")) args.push("--watch", node);
    // The window: the canvas's size in CSS pixels (drawn at the device's pixel ratio), unless
    // width= and height= ask for another (the canvas then shows it scaled).
    const ratio = window.devicePixelRatio || 1;
    const rect = canvas.getBoundingClientRect();
    args.push("--width", query.get("width") || String(Math.max(1, Math.round(rect.width))),
              "--height", query.get("height") || String(Math.max(1, Math.round(rect.height))));
    // The notch and the rounded corners: what CSS keeps clear, laid out by the game as its
    // safe area (unless the address asks for none of the sizes it would not match).
    const safe = safeArea();
    if (!query.has("width") && (safe[0] > 0 || safe[1] > 0 || safe[2] < rect.width * ratio ||
                                safe[3] < rect.height * ratio)) {
      args.push("--safe-area", safe.map((v) => Math.round(v)).join(","));
    }
    args.push("--assets", "/assets");
    return args;
  }

  // The browser unlocks sound only from a tap's end (or a key): every audio context the game
  // made is resumed then.
  const audioContexts = [];
  const NativeAudioContext = window.AudioContext || window.webkitAudioContext;
  if (NativeAudioContext) {
    class TrackedAudioContext extends NativeAudioContext {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
      }
    }
    window.AudioContext = TrackedAudioContext;
    window.webkitAudioContext = TrackedAudioContext;
  }
  let askedFullscreen = false;
  function unlock(event) {
    for (const context of audioContexts) {
      if (context.state !== "running") context.resume().catch(() => {});
    }
    const touch = event.pointerType === "touch" || event.type === "touchend";
    if (touch && !askedFullscreen && !scripted && document.documentElement.requestFullscreen) {
      askedFullscreen = true;
      document.documentElement.requestFullscreen({ navigationUI: "hide" }).catch(() => {});
    }
  }
  for (const type of ["pointerup", "touchend", "keydown"]) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  }
  // No pinch zoom, no double-tap zoom, no page scroll under the game.
  for (const type of ["gesturestart", "gesturechange", "dblclick"]) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  document.addEventListener("touchmove", (e) => {
    if (e.touches.length > 1 || e.target === canvas) e.preventDefault();
  }, { passive: false });
  // "Back" stays in the game: a step of history of our own is taken back instead.
  if (!scripted) {
    history.pushState({ pounce: true }, "");
    window.addEventListener("popstate", () => history.pushState({ pounce: true }, ""));
  }

  // Downloads `name` with progress, as an ArrayBuffer.
  const sizes = {};
  const loaded = {};
  function showProgress() {
    let have = 0;
    let total = 0;
    for (const name in sizes) {
      have += loaded[name] || 0;
      total += sizes[name];
    }
    if (total > 0) fill.style.width = Math.min(100, (100 * have) / total).toFixed(1) + "%";
    status.textContent = "Loading… " + (have / 1048576).toFixed(1) + " MB";
  }
  async function download(name, guess) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ": HTTP " + response.status);
    sizes[name] = Number(response.headers.get("Content-Length")) || guess;
    if (!response.body || !response.body.getReader) return response.arrayBuffer();
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      loaded[name] = length;
      showProgress();
    }
    const whole = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    return whole.buffer;
  }

  async function inputScript() {
    if (!scripted) return null;
    const url = new URL(query.get("input"), location.href);
    const response = await fetch(url, { cache: "no-store" });
    if (!response.ok) throw new Error("input " + url + ": HTTP " + response.status);
    return new Uint8Array(await response.arrayBuffer());
  }

  async function start() {
    let args;
    try {
      args = commandLine();
    } catch (e) {
      fail(e.message);
      console.log('pounce-result {"result": "error", "message": ' + JSON.stringify(e.message) + "}");
      return;
    }
    const [wasm, data, input] = await Promise.all([
      download("pounce.wasm", 6e6), download("pounce.data", 3e6), inputScript()]);
    let started = false;
    // Milliseconds since the navigation began, for the start-up and frame-rate budgets.
    const timing = { firstFrameMs: null, endMs: null };
    window.Module = {
      canvas: canvas,
      arguments: args,
      noInitialRun: true,
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      pounce: { scripted: scripted, input: input },
      print: (line) => console.log(scripted ? "pounce-event " + line : line),
      printErr: (line) => console.warn(line),
      onRunStarted: () => {
        started = true;
        cover.classList.add("hidden");
        canvas.focus();
        // The game's first frame is drawn in the animation frame after this one.
        requestAnimationFrame(() => requestAnimationFrame(() => {
          timing.firstFrameMs = performance.now();
          console.log("pounce-timing " + JSON.stringify(timing));
        }));
      },
      onRunEnded: (code, outcome) => {
        window.Module.pounceSyncNow();
        timing.endMs = performance.now();
        console.log("pounce-timing " + JSON.stringify(timing));
        console.log("pounce-result " + outcome);
        if (!scripted) fail("Thanks for playing. Reload the page to play again.");
      },
      onAbort: (what) => {
        fail("Pounce stopped: " + what);
        console.log('pounce-result {"result": "error", "message": ' + JSON.stringify(String(what)) + "}");
      },
      onRuntimeInitialized: () => {
        const code = window.Module.callMain(args);
        if (!started) {
          window.Module.pounceSyncNow();
          fail("Pounce could not start (exit code " + code + "); the browser's console says why.");
          console.log('pounce-result {"result": "error", "exitCode": ' + code + "}");
        }
      },
    };
    const script = document.createElement("script");
    script.src = "pounce.js";
    script.onerror = () => fail("pounce.js did not load.");
    document.body.appendChild(script);
  }

  // The safe area as the game lays it out: drawable pixels, origin at the lower left.
  function safeArea() {
    const style = getComputedStyle(document.getElementById("safe"));
    const ratio = window.devicePixelRatio || 1;
    const rect = canvas.getBoundingClientRect();
    const top = parseFloat(style.paddingTop) || 0;
    const right = parseFloat(style.paddingRight) || 0;
    const bottom = parseFloat(style.paddingBottom) || 0;
    const left = parseFloat(style.paddingLeft) || 0;
    return [left * ratio, bottom * ratio, (rect.width - left - right) * ratio,
            (rect.height - top - bottom) * ratio];
  }

  // A hidden page is silent: the browser stops its frames, and its sound waits with them.
  document.addEventListener("visibilitychange", () => {
    for (const context of audioContexts) {
      if (document.visibilityState === "hidden") context.suspend().catch(() => {});
      else if (context.state === "suspended") context.resume().catch(() => {});
    }
  });

  if ("serviceWorker" in navigator && !scripted && location.protocol !== "file:") {
    navigator.serviceWorker.register("service_worker.js").catch((e) =>
      console.warn("pounce: no offline copy (" + e.message + ")"));
  }
  start().catch((e) => {
    fail("Pounce did not load: " + e.message);
    console.log('pounce-result {"result": "error", "message": ' + JSON.stringify(e.message) + "}");
  });
})();
