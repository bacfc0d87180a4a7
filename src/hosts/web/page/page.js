// The page around the program: the canvas, the keyboard, the speaker, the
// browser's storage for kept results, opening a teacher's test, the full
// screen and the end. The program (web_host.cpp) calls the methods of
// khosobPage; everything here waits on events and costs nothing at rest.
"use strict";

const khosobPage = (() => {
  const $ = (id) => document.getElementById(id);
  const canvas = $("canvas");
  const context = canvas.getContext("2d", { alpha: false });
  const params = new URLSearchParams(location.search);
  const startedAt = performance.now();
  const events = [];
  let wake = null; // resolves the program's sleep
  let image = null;
  let firstLitFrame = false;

  // The standard 16-colour EGA palette, as canvas pixels (ABGR in memory).
  const ega = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff]
    .map((c) => (0xff000000 | ((c & 0xff) << 16) | (c & 0xff00) | (c >> 16)) >>> 0);

  function post(event) {
    events.push(event);
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  // --- Keys -------------------------------------------------------------------
  // Every key goes to the program, so that the browser's own use of F1, Tab,
  // Backspace, Ctrl-C and the arrows never gets in the way; F11 stays the
  // full-screen key of the page. A field of the page, and the teacher's page,
  // keep their keys.
  const ownKeys = (target) => document.body.classList.contains("teaching") ||
    (target instanceof Element && target !== canvas &&
     target.closest("input, textarea, select, [data-own-keys]") !== null);
  function modifiers(e) {
    const state = (name) => (e.getModifierState ? e.getModifierState(name) : false);
    return (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.shiftKey ? 4 : 0) |
      (state("NumLock") ? 8 : 0) | (state("AltGraph") ? 16 : 0) | (state("CapsLock") ? 32 : 0);
  }
  document.addEventListener("keydown", (e) => {
    unlockAudio();
    const onScreenKeyboard = e.target === typing;
    if (ownKeys(e.target) && !onScreenKeyboard) return;
    // An on-screen keyboard may tell only the character it typed, in the
    // input event that follows.
    if (onScreenKeyboard && (e.key === "Unidentified" || e.key === "Process")) return;
    e.preventDefault();
    if (e.code === "F11") {
      if (!e.repeat) toggleFullScreen();
      return;
    }
    post({ kind: "key", code: e.code || "", key: e.key || "", mods: modifiers(e) });
  }, true);
  document.addEventListener("keyup", (e) => {
    if (!ownKeys(e.target)) e.preventDefault();
  }, true);
  // A right click must not open a menu over the test.
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // --- Clicks and taps ----------------------------------------------------------
  // A click or a tap on the picture goes to the program at page coordinates;
  // the picture's own CSS (touch-action) keeps a tap from zooming or
  // scrolling the page.
  let lastPointer = "mouse";
  let fieldOpen = false;
  canvas.addEventListener("pointerdown", (e) => {
    lastPointer = e.pointerType || "mouse";
    if (e.button !== 0) return;
    e.preventDefault();
    const r = canvas.getBoundingClientRect();
    if (r.width <= 0 || r.height <= 0) return;
    const x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
    const y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    post({ kind: "click", x, y });
    // A tap while a field waits for typing brings up the device's keyboard:
    // only a focus within the tap itself may do that.
    if (fieldOpen && lastPointer !== "mouse") {
      typing.focus({ preventScroll: true });
    } else {
      canvas.focus();
    }
  });
  // A field of the program that takes typing: after a tap, the device's own
  // keyboard comes up through a field of the page that hands every
  // character on to the program.
  const typing = $("typing");
  function textEntry(open) {
    fieldOpen = open;
    if (open && lastPointer !== "mouse") {
      typing.focus({ preventScroll: true });
    } else if (!open && document.activeElement === typing) {
      canvas.focus();
    }
  }
  typing.addEventListener("input", (e) => {
    if (e.inputType === "deleteContentBackward") {
      post({ kind: "key", code: "Backspace", key: "Backspace", mods: 0 });
    } else {
      for (const ch of e.data || "") post({ kind: "key", code: "", key: ch, mods: 0 });
    }
    typing.value = "";
  });
  // A clicked button hands the keyboard back to the program.
  for (const b of document.querySelectorAll("#bar button")) {
    b.addEventListener("click", () => b.blur());
  }

  // --- The screen -------------------------------------------------------------
  // Only the rows that changed are drawn again: at rest on the menu the
  // clock's digits change once a second and nothing else does.
  let last = null, lastPalette = "";
  function show(pixels, width, height, mono, background) {
    const palette = ega.slice();
    if (mono) {
      palette.fill(ega[15]);
      palette[0] = ega[0];
    } else {
      palette[0] = ega[background & 15];
    }
    const paletteKey = palette.join();
    let top = 0, bottom = height - 1;
    if (canvas.width !== width || canvas.height !== height || !image || !last ||
        last.length !== pixels.length || paletteKey !== lastPalette) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
      last = new Uint8Array(pixels.length);
      lastPalette = paletteKey;
    } else {
      while (top < height && rowSame(pixels, top, width)) top++;
      if (top === height) return;
      while (bottom > top && rowSame(pixels, bottom, width)) bottom--;
    }
    const out = new Uint32Array(image.data.buffer);
    let lit = false;
    for (let i = top * width, end = (bottom + 1) * width; i < end; i++) {
      out[i] = palette[pixels[i] & 15];
      lit = lit || pixels[i] !== 0;
    }
    last.set(pixels.subarray(top * width, (bottom + 1) * width), top * width);
    context.putImageData(image, 0, 0, 0, top, width, bottom - top + 1);
    if (lit && !firstLitFrame) {
      firstLitFrame = true;
      // From the start of the page's loading: the figure of the benchmark.
      document.body.dataset.firstFrameMs = performance.now().toFixed(1);
    }
  }
  function rowSame(pixels, y, width) {
    for (let i = y * width, end = i + width; i < end; i++) {
      if (pixels[i] !== last[i]) return false;
    }
    return true;
  }

  function fitBar() {
    document.documentElement.style.setProperty("--bar", $("bar").offsetHeight + "px");
  }
  window.addEventListener("resize", fitBar);
  fitBar();

  function toggleFullScreen() {
    const screen = $("screen");
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (screen.requestFullscreen) {
      screen.requestFullscreen().catch(() => {});
    }
    canvas.focus();
  }
  $("fullscreen-button").addEventListener("click", toggleFullScreen);

  // --- Leaving the test (integrity = note / full-screen) ------------------------
  // The tab hidden, the window blurred, the full screen left once taken:
  // the program hears each change and counts it; nothing is stopped.
  let fullWanted = false, fullTaken = false, present = true;
  function noteAttention() {
    if (document.fullscreenElement) fullTaken = true;
    const now = !document.hidden && document.hasFocus() &&
      (!fullWanted || !fullTaken || !!document.fullscreenElement);
    if (now === present) return;
    present = now;
    post({ kind: "attention", present: now });
  }
  document.addEventListener("visibilitychange", noteAttention);
  window.addEventListener("blur", noteAttention);
  window.addEventListener("focus", noteAttention);
  document.addEventListener("fullscreenchange", () => {
    noteAttention();
    $("full-ask").hidden = !fullWanted || !!document.fullscreenElement;
  });
  // The teacher wants the full screen: a page may take it only from a
  // candidate's click, so a button asks (and asks again after each exit).
  function wantFullScreen() {
    fullWanted = true;
    $("full-ask").hidden = !!document.fullscreenElement;
  }
  $("full-ask-button").addEventListener("click", () => {
    const screen = $("screen");
    if (screen.requestFullscreen) screen.requestFullscreen().catch(() => {});
    canvas.focus();
  });

  // --- The speaker ------------------------------------------------------------
  // A square wave at a modest volume. Browsers let a page sound only after a
  // key or a click; the audio device is let go while the speaker is silent.
  let audio = null, oscillator = null, idleTimer = null;
  function unlockAudio() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    audio.suspend().catch(() => {});
  }
  window.addEventListener("pointerdown", unlockAudio, true);
  function tone(hz) {
    if (!audio) return;
    clearTimeout(idleTimer);
    if (audio.state !== "running") audio.resume().catch(() => {});
    if (!oscillator) {
      oscillator = audio.createOscillator();
      oscillator.type = "square";
      const gain = audio.createGain();
      gain.gain.value = 0.06;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.frequency.value = hz;
      oscillator.start();
    } else {
      oscillator.frequency.setValueAtTime(hz, audio.currentTime);
    }
  }
  function quiet() {
    if (oscillator) {
      oscillator.stop();
      oscillator.disconnect();
      oscillator = null;
    }
    clearTimeout(idleTimer);
    if (audio) idleTimer = setTimeout(() => audio.suspend().catch(() => {}), 2000);
  }

  // --- Kept files -------------------------------------------------------------
  // The results records live in the browser's storage under "khosob:PATH";
  // they are put back into the program's folder before it starts.
  // A class site keeps its own (class_site.js sets page.keptPrefix).
  let keptPrefix = "khosob:";
  function storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;
    }
  }
  function keep(path) {
    const store = storage();
    if (!store) return;
    // A file the program took away (a pending file once delivered) is
    // forgotten here too.
    if (!Module.FS.analyzePath(path).exists) {
      store.removeItem(keptPrefix + path);
      return;
    }
    try {
      const bytes = Module.FS.readFile(path);
      let text = "";
      for (let i = 0; i < bytes.length; i += 8192) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      }
      store.setItem(keptPrefix + path, btoa(text));
    } catch (e) {
      message("เก็บผลสอบในเบราว์เซอร์ไม่ได้: " + e, "bad");
    }
  }
  function keptFiles() {
    const store = storage();
    const files = [];
    if (!store) return files;
    for (let i = 0; i < store.length; i++) {
      const k = store.key(i);
      if (!k.startsWith(keptPrefix)) continue;
      const text = atob(store.getItem(k));
      const bytes = new Uint8Array(text.length);
      for (let j = 0; j < text.length; j++) bytes[j] = text.charCodeAt(j);
      files.push({ path: k.slice(keptPrefix.length), bytes });
    }
    return files.sort((a, b) => (a.path < b.path ? -1 : 1));
  }
  function forget(path) {
    const store = storage();
    if (store) store.removeItem(keptPrefix + path);
  }
  function restoreKept() {
    for (const f of keptFiles()) {
      try {
        const dir = f.path.slice(0, f.path.lastIndexOf("/"));
        if (dir) Module.FS.mkdirTree(dir);
        Module.FS.writeFile(f.path, f.bytes);
      } catch (e) {
        message("ไฟล์ผลสอบที่เก็บไว้เปิดไม่ได้: " + f.path, "bad");
      }
    }
  }
  $("download-button").addEventListener("click", () => {
    const files = keptFiles().filter((f) => /\.csv$/i.test(f.path));
    if (!files.length) {
      message("ยังไม่มีผลสอบ", "bad");
      return;
    }
    for (const f of files) {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([f.bytes], { type: "text/csv" }));
      link.download = page.downloadName(f.path);
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }
    message("ดาวน์โหลดผลสอบแล้ว: " + files.map((f) => page.downloadName(f.path)).join(", "), "good");
  });

  // --- Opening a teacher's test -----------------------------------------------
  // The files go to the program, which checks each and keeps it in its folder:
  // a test with the pictures of its questions, chosen at once. The pictures go
  // first, so that the test's check finds them beside it.
  let lastOpened = null; // the test that waits for a name
  const awaiting = []; // the files sent, whose results are still to come
  let said = []; // what the program said of each file of this choice
  function send(file, given) {
    awaiting.push(file);
    const e = { kind: "open", name: file.name, size: file.size, bytes: file.bytes };
    if (given !== undefined) e.given = given;
    post(e);
  }
  $("open-button").addEventListener("click", () => $("open-file").click());
  $("open-file").addEventListener("change", () => {
    const chosen = Array.from($("open-file").files);
    $("open-file").value = "";
    if (!chosen.length) return;
    // A KHOSOB.INI is the page's to keep (the program reads it as it starts).
    const settings = chosen.find((f) => /\.ini$/i.test(f.name));
    if (settings) {
      openSettings(settings);
      return;
    }
    said = [];
    const picture = (f) => /\.vud$/i.test(f.name);
    chosen.sort((a, b) => picture(b) - picture(a));
    Promise.all(chosen.map((file) => {
      // A file too big is not read at all: the program refuses it by its size.
      if (file.size > 8 * 1024 * 1024) {
        return Promise.resolve({ name: file.name, size: file.size, bytes: new Uint8Array(0) });
      }
      return file.arrayBuffer().then(
        (buffer) => ({ name: file.name, size: file.size, bytes: new Uint8Array(buffer) }),
        () => null);
    })).then((files) => {
      files.forEach((f, i) => {
        if (f) send(f);
        else said.push({ headline: "อ่านไฟล์ไม่ได้: " + chosen[i].name, kind: "bad", details: "" });
      });
      if (said.length) showSaid();
    });
    canvas.focus();
  });
  $("name-form").addEventListener("submit", (e) => {
    e.preventDefault();
    $("name-form").hidden = true;
    if (lastOpened) send(lastOpened, $("name-field").value.trim());
    canvas.focus();
  });
  function showSaid() {
    const kinds = said.map((s) => s.kind);
    const kind = kinds.includes("ask") ? "ask" : kinds.includes("bad") ? "bad" : "good";
    message(said.map((s) => s.headline).join(" · "), kind);
    const details = said.filter((s) => s.details !== "")
      .map((s) => (said.length > 1 ? s.name + ":\n" : "") + s.details).join("\n");
    $("details").textContent = details;
    $("details").hidden = details === "";
  }
  function openResult(status, savedAs, headline, details) {
    // 0 kept, 1 a name is needed, 2 refused.
    const file = awaiting.shift() || { name: "" };
    // A name given for a test replaces what was said of it.
    said = said.filter((s) => s.name !== file.name);
    said.push({ name: file.name, headline,
      kind: status === 0 ? "good" : status === 1 ? "ask" : "bad", details });
    showSaid();
    if (status === 0 && savedAs) {
      // Kept across reloads until the teacher removes it.
      keep(folder + "/" + savedAs);
      showForget();
    }
    if (status === 1) {
      lastOpened = file;
      $("name-form").hidden = false;
      $("name-field").value = "";
      $("name-field").focus();
    } else if (file === lastOpened) {
      lastOpened = null;
      if (status === 0) $("name-form").hidden = true;
    }
  }

  // --- Settings and kept tests ------------------------------------------------
  // A KHOSOB.INI opened into the page is kept with the tests and read by the
  // program as it starts: the page starts again with it.
  const folder = "/khosob";
  function openSettings(file) {
    file.arrayBuffer().then((buffer) => {
      const store = storage();
      if (!store) {
        message("เบราว์เซอร์นี้เก็บค่าไม่ได้", "bad");
        return;
      }
      let text = "";
      const bytes = new Uint8Array(buffer);
      for (let i = 0; i < bytes.length; i += 8192) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      }
      store.setItem(keptPrefix + folder + "/KHOSOB.INI", btoa(text));
      store.setItem("khosob-note", "settings");
      location.reload();
    }, () => message("อ่านไฟล์ไม่ได้: " + file.name, "bad"));
  }
  function keptTeacherFiles() {
    return keptFiles().filter((f) => /\.(tst|vud|ini)$/i.test(f.path));
  }
  function showForget() {
    const kept = keptTeacherFiles();
    $("forget-button").hidden = kept.length === 0;
    $("forget-button").title = kept.map((f) => f.path.slice(f.path.lastIndexOf("/") + 1)).join(", ");
  }
  $("forget-button").addEventListener("click", () => {
    const store = storage();
    for (const f of keptTeacherFiles()) store.removeItem(keptPrefix + f.path);
    store.setItem("khosob-note", "forgot");
    location.reload();
  });
  function noteAfterReload() {
    const store = storage();
    const note = store && store.getItem("khosob-note");
    if (!note) return;
    store.removeItem("khosob-note");
    message(note === "settings" ? "ใช้ค่าจาก KHOSOB.INI ที่เปิดไว้แล้ว"
      : "ลบข้อสอบและค่าที่เปิดไว้แล้ว", "good");
  }

  function message(text, kind) {
    const m = $("message");
    m.textContent = text;
    m.className = kind || "";
  }

  // --- Automation and the end -------------------------------------------------
  const tracing = params.get("trace") === "1";
  function trace(line) {
    if (tracing) $("trace").appendChild(document.createTextNode(line + "\n"));
  }
  function ended(code) {
    $("ended").hidden = false;
    document.body.dataset.exitCode = String(code);
  }
  $("restart-button").addEventListener("click", () => {
    // A fresh start, without the automation of the URL.
    location.href = location.href.split(/[?#]/)[0];
  });
  // The program's end unwinds through the browser as an exception of its own.
  window.addEventListener("unhandledrejection", (e) => {
    if (e.reason && e.reason.name === "ExitStatus") e.preventDefault();
  });

  canvas.focus();
  const page = {
    param: (name) => params.get(name) || "",
    nowMs: () => performance.now() - startedAt,
    sleep: (ms) => new Promise((resolve) => {
      if (events.length) {
        resolve();
        return;
      }
      const timer = ms >= 0 ? setTimeout(() => { wake = null; resolve(); }, ms) : null;
      wake = () => { clearTimeout(timer); resolve(); };
    }),
    nextEvent: () => events.shift(),
    opening: null,
    show, tone, quiet, keep, forget, trace, ended, openResult, toggleFullScreen, restoreKept,
    textEntry, wantFullScreen,
    left: (count, seconds, away) => khosobLab.left(count, seconds, away),
    // The key script's cut: the page is gone at once, as with a flat battery
    // (nothing of the program runs after it).
    cut: () => {
      document.body.dataset.cut = "1";
      location.replace("about:blank");
    },
    // The attempt's journal as it is written: for a lab server that keeps
    // the attempts in progress (none does yet).
    attempt: (bytes) => { if (khosobLab.attempt) khosobLab.attempt(bytes); },
    text: (t) => { $("console").textContent += t; },
    problem: (t) => message(t, "bad"),
    keptFiles,
    say: message,
    // The lab server's side (lab.js): the seat as the computer's name, the
    // note that a test began, the record handed in.
    computerName: () => khosobLab.seat() || "browser",
    testBegun: (test, student) => khosobLab.testBegun(test, student),
    handIn: (line) => khosobLab.handIn(line),
    handInRefusal: () => khosobLab.refusal(),
    // The test the program starts on: a class site's own, else the one a
    // lab's folder gives, else "" for MAIN.TST.
    classSiteTest: "",
    startTest: () => khosobPage.classSiteTest || khosobLab.startTest(),
    // For the tests: "none" until a key or click lets the page sound.
    speakerState: () => (audio ? audio.state : "none") + (oscillator ? " sounding" : ""),
    // The name a kept file downloads as: a class site names it by the seat
    // (class_site.js).
    downloadName: (path) => path.slice(path.lastIndexOf("/") + 1),
    get keptPrefix() { return keptPrefix; },
    set keptPrefix(p) { keptPrefix = p; },
    message, storage, showForget,
    palette: ega,
    capture: null,
  };
  noteAfterReload();
  return page;
})();

var Module = {
  preRun: [() => khosobPage.restoreKept(), () => khosobPage.showForget(), () => {
    // A lab server's tests and settings come before the program starts.
    Module.addRunDependency("lab");
    khosobLab.prepare("/khosob").finally(() => Module.removeRunDependency("lab"));
  }],
  // While the teacher's page runs one of the teacher's commands, what it
  // prints is that command's (khosobPage.capture).
  print: (t) => (khosobPage.capture ? khosobPage.capture.out.push(t) : khosobPage.text(t + "\n")),
  printErr: (t) => (khosobPage.capture ? khosobPage.capture.err.push(t) : console.warn(t)),
};
