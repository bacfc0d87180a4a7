// The teacher's page (สำหรับครู, index.html#teacher): write and check a test
// with the program's own checker, see each question as the candidates will,
// set KHOSOB.INI, make a class site, make the report. Everything runs in this
// page: nothing is sent anywhere.
"use strict";

const khosobTeacher = (() => {
  const $ = (id) => document.getElementById(id);
  const root = $("teacher");
  if (!root || khosobClassSite.data) return null; // a class site has no teacher's page

  const parts = { "#teacher": "test", "#teacher-settings": "settings", "#teacher-site": "site",
    "#teacher-report": "report", "#teacher-paper": "paper" };
  const params = new URLSearchParams(location.search);
  const text = $("test-text");
  const textKey = "khosob-teacher-text", settingsKey = "khosob-teacher-settings",
    nameKey = "khosob-teacher-name";
  // "0" while the text holds what was typed since it was last opened or
  // saved: opening another test then asks first.
  const savedKey = "khosob-teacher-saved";
  let ready = false; // the program's code can be called
  let lastCheck = null;
  let previewed = 0;

  function store() {
    return khosobPage.storage();
  }
  function say(line, kind) {
    const m = $("teacher-message");
    m.textContent = line;
    m.className = kind || "";
  }

  // --- Which part shows --------------------------------------------------------
  function showPart() {
    const part = parts[location.hash];
    const open = part !== undefined;
    root.hidden = !open;
    document.body.classList.toggle("teaching", open);
    $("teacher-button").textContent = open ? "กลับไปที่โปรแกรม" : "สำหรับครู";
    $("teacher-button").href = open ? "#" : "#teacher";
    if (!open) {
      $("canvas").focus();
      return;
    }
    for (const name of ["test", "settings", "site", "report"]) {
      $("part-" + name).hidden = name !== part;
    }
    for (const a of $("teacher-parts").querySelectorAll("a")) {
      a.classList.toggle("here", a.dataset.part === part);
    }
    if (part === "test") text.focus();
    if (ready && !lastCheck) check();
  }
  window.addEventListener("hashchange", showPart);

  // --- Calls into the program --------------------------------------------------
  function withStrings(strings, call) {
    const encoder = new TextEncoder();
    const pointers = strings.map((s) => {
      // At most three bytes of UTF-8 for each UTF-16 unit, and the end mark.
      const size = s.length * 3 + 1;
      const p = Module._malloc(size);
      const { written } = encoder.encodeInto(s, Module.HEAPU8.subarray(p, p + size - 1));
      Module.HEAPU8[p + written] = 0;
      return p;
    });
    try {
      return call(...pointers);
    } finally {
      for (const p of pointers) Module._free(p);
    }
  }
  function withBytes(bytes, call) {
    const p = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, p);
    try {
      return call(p, bytes.length);
    } finally {
      Module._free(p);
    }
  }
  function testName() {
    const name = $("test-name").value.trim().toUpperCase();
    return /^[A-Z0-9]{2,8}$/.test(name) ? name : "MYTEST";
  }

  // --- The test: check while typing -------------------------------------------
  function lineOfOffset(offset) {
    let line = 1;
    for (let i = text.value.indexOf("\n"); i !== -1 && i < offset; i = text.value.indexOf("\n", i + 1)) {
      line++;
    }
    return line;
  }
  function offsetOfLine(line) {
    let offset = 0;
    for (let l = 1; l < line; l++) {
      const next = text.value.indexOf("\n", offset);
      if (next === -1) return text.value.length;
      offset = next + 1;
    }
    return offset;
  }
  function goToLine(line) {
    const start = offsetOfLine(line);
    let end = text.value.indexOf("\n", start);
    if (end === -1) end = text.value.length;
    text.focus();
    text.setSelectionRange(start, end);
    const lineHeight = parseFloat(getComputedStyle(text).lineHeight) || 20;
    text.scrollTop = Math.max(0, (line - 3) * lineHeight);
    showPreviewAtCursor();
  }

  let numberedLines = 0;
  function numberLines() {
    let lines = 1;
    for (let i = text.value.indexOf("\n"); i !== -1; i = text.value.indexOf("\n", i + 1)) lines++;
    if (lines !== numberedLines) {
      const numbers = [];
      for (let l = 1; l <= lines; l++) numbers.push(l);
      $("line-numbers").textContent = numbers.join("\n") + "\n";
      numberedLines = lines;
    }
    $("line-numbers").scrollTop = text.scrollTop;
  }
  text.addEventListener("scroll", () => { $("line-numbers").scrollTop = text.scrollTop; });

  function check() {
    numberLines();
    const s = store();
    if (s) {
      try {
        s.setItem(textKey, text.value);
      } catch (e) {
        // A bank larger than the browser keeps: it stays in the text area.
      }
    }
    // Only while the page is open: the program's own trace stays its own.
    if (!ready || root.hidden) {
      describeSite();
      return;
    }
    const json = withStrings([text.value, settingsText(), testName() + ".TST"],
      (t, i, n) => Module.UTF8ToString(Module._khosob_teacher_check(t, i, n)));
    lastCheck = JSON.parse(json);
    const list = $("findings"), notes = $("notes");
    list.textContent = "";
    notes.textContent = "";
    for (const f of lastCheck.findings) {
      const item = document.createElement("li");
      item.textContent = f.line + ": " + f.message;
      item.dataset.line = f.line;
      item.title = "ไปที่บรรทัด " + f.line;
      (f.note ? notes : list).appendChild(item);
    }
    const found = list.children.length;
    $("no-findings").hidden = found !== 0 || text.value === "";
    $("notes-heading").hidden = notes.children.length === 0;
    $("test-summary").textContent = text.value === "" ? ""
      : !lastCheck.encoded ? "มีอักขระที่โปรแกรมแสดงไม่ได้"
      : lastCheck.empty ? "โปรแกรมเห็นว่าไม่มีข้อสอบเลย"
      : "โปรแกรมแสดง " + lastCheck.questions + " ข้อ" + (found ? ", ควรแก้ " + found + " อย่าง" : "");
    previewed = 0;
    showPreviewAtCursor();
    describeSite();
  }
  for (const id of ["findings", "notes"]) {
    $(id).addEventListener("click", (e) => {
      const item = e.target.closest("li");
      if (item && Number(item.dataset.line) > 0) goToLine(Number(item.dataset.line));
    });
  }
  text.addEventListener("input", () => markSaved(false));
  text.addEventListener("input", check);
  // The test's name is kept with its text.
  function storeName() {
    const s = store();
    if (s) s.setItem(nameKey, $("test-name").value);
  }
  $("test-name").addEventListener("input", storeName);
  $("test-name").addEventListener("input", check);

  // --- The preview -------------------------------------------------------------
  function questionAtCursor() {
    if (!lastCheck || !lastCheck.starts.length) return 0;
    const line = lineOfOffset(text.selectionStart);
    const starts = lastCheck.starts;
    let lo = 0, hi = starts.length - 1;
    if (line < starts[0]) return 1;
    while (lo < hi) {
      const mid = (lo + hi + 1) >> 1;
      if (starts[mid] <= line) lo = mid;
      else hi = mid - 1;
    }
    return lo + 1;
  }
  function showPreviewAtCursor() {
    if (!ready || !lastCheck) return;
    const question = questionAtCursor();
    const mono = $("preview-mono").checked;
    const key = question + (mono ? "m" : "c");
    if (key === previewed) return;
    previewed = key;
    const canvas = $("preview");
    const context = canvas.getContext("2d", { alpha: false });
    // The trace tells the preview's texts from the program's own.
    if (question) khosobPage.trace(Math.floor(khosobPage.nowMs()) + "\tpreview\t" + question);
    if (!question || !Module._khosob_teacher_preview(question, mono ? 1 : 0)) {
      $("preview-title").textContent = "หน้าคำถาม";
      context.fillStyle = "#000";
      context.fillRect(0, 0, canvas.width, canvas.height);
      return;
    }
    const width = Module._khosob_teacher_width(), height = Module._khosob_teacher_height();
    const at = Module._khosob_teacher_pixels();
    const pixels = Module.HEAPU8.subarray(at, at + width * height);
    const palette = khosobPage.palette.slice();
    if (mono) {
      palette.fill(palette[15]);
      palette[0] = khosobPage.palette[0];
    } else {
      palette[0] = khosobPage.palette[Module._khosob_teacher_background() & 15];
    }
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const image = context.createImageData(width, height);
    const out = new Uint32Array(image.data.buffer);
    for (let i = 0; i < out.length; i++) out[i] = palette[pixels[i] & 15];
    context.putImageData(image, 0, 0);
    $("preview-title").textContent = "หน้าคำถามข้อ " + question + " ที่นักเรียนจะเห็น";
  }
  for (const event of ["click", "keyup", "select"]) text.addEventListener(event, showPreviewAtCursor);
  $("preview-mono").addEventListener("change", showPreviewAtCursor);

  // --- Opening and saving the test --------------------------------------------
  function download(name, bytes, type) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }
  $("test-open").addEventListener("click", () => $("test-file").click());
  // A test and the pictures of its questions, chosen at once, or pictures
  // alone later: the pictures go beside the test the page checks, where the
  // check and the preview find them as the program finds them beside a test.
  const checkFolder = "/tmp/khosob-teacher";
  const pictures = new Map(); // NAME.VUD -> its bytes, for the class site too
  function addPicture(fileName, bytes) {
    const base = fileName.replace(/^.*[\\/]/, "").replace(/\.vud$/i, "");
    if (!/^[A-Za-z0-9]{1,8}$/.test(base)) {
      return fileName + ": ชื่อรูปภาพต้องเป็นตัวอักษรภาษาอังกฤษหรือตัวเลข 1 ถึง 8 ตัว";
    }
    const name = base.toUpperCase() + ".VUD";
    const FS = Module.FS;
    try {
      FS.mkdir(checkFolder);
    } catch (e) {
      // there already
    }
    for (const old of FS.readdir(checkFolder)) {
      if (old.toUpperCase() === name) FS.unlink(checkFolder + "/" + old);
    }
    FS.writeFile(checkFolder + "/" + name, bytes);
    pictures.set(name, bytes);
    return "";
  }
  // A picture made in the page from a PNG, as khosob-vud make makes it: kept
  // beside the test as one opened, and downloaded as NAME.VUD.
  const maxPictureWidth = 604, maxPictureHeight = 245; // the page's free area
  async function makePicture(file, dither) {
    const base = file.name.replace(/\.png$/i, "");
    if (!/^[A-Za-z0-9]{1,8}$/.test(base)) {
      return file.name + ": ตั้งชื่อไฟล์ PNG เป็นตัวอักษรภาษาอังกฤษหรือตัวเลข 1 ถึง 8 ตัว (ชื่อรูป)";
    }
    let bitmap;
    try {
      bitmap = await createImageBitmap(file,
        { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    } catch (e) {
      return file.name + ": อ่านเป็นรูปภาพ PNG ไม่ได้";
    }
    const { width, height } = bitmap;
    if (width > maxPictureWidth || height > maxPictureHeight) {
      bitmap.close();
      return file.name + ": รูปขนาด " + width + " x " + height + " พิกเซล ใหญ่กว่าที่หน้าคำถามมีที่ (" +
        maxPictureWidth + " x " + maxPictureHeight + ")";
    }
    const canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext("2d", { willReadFrequently: true });
    context.drawImage(bitmap, 0, 0);
    bitmap.close();
    const rgba = context.getImageData(0, 0, width, height).data;
    const size = withBytes(new Uint8Array(rgba.buffer),
      (p) => Module._khosob_teacher_make_picture(p, width, height, dither ? 1 : 0));
    if (!size) return file.name + ": ทำรูปภาพไม่ได้";
    const at = Module._khosob_teacher_made();
    const bytes = Module.HEAPU8.slice(at, at + size);
    const name = base.toUpperCase() + ".VUD";
    addPicture(name, bytes);
    download(name, bytes, "application/octet-stream");
    return "";
  }
  $("picture-make").addEventListener("click", () => $("picture-png").click());
  $("picture-png").addEventListener("change", async () => {
    const chosen = Array.from($("picture-png").files);
    $("picture-png").value = "";
    if (!chosen.length || !ready) return;
    const dither = !$("picture-no-dither").checked;
    const problems = [];
    const made = [];
    for (const file of chosen) {
      const problem = await makePicture(file, dither);
      if (problem) problems.push(problem);
      else made.push(file.name.replace(/\.png$/i, "").toUpperCase() + ".VUD");
    }
    check();
    if (problems.length) say(problems.join(" · "), "bad");
    else say("ทำรูปภาพแล้ว: " + made.join(", ") + " (ดาวน์โหลดไว้วางคู่กับข้อสอบ)", "good");
  });
  // The text is as it was opened or saved: another test may take its place.
  let saved = true;
  function markSaved(yes) {
    saved = yes;
    const s = store();
    if (s) s.setItem(savedKey, yes ? "1" : "0");
  }
  // Asks before a test opened takes the place of text not saved; `open`
  // runs once the teacher lets it.
  let replacing = null;
  function askBeforeReplacing(fileName, open) {
    replacing = open;
    $("replace-text").textContent = "ข้อสอบที่เขียนไว้ยังไม่ได้บันทึก: เปิด " + fileName +
      " แทนหรือไม่? (ข้อความที่เขียนไว้จะหายไป)";
    $("replace-question").hidden = false;
    $("replace-yes").focus();
  }
  function answerReplacing(answer) {
    const open = replacing;
    replacing = null;
    $("replace-question").hidden = true;
    if (!open) return;
    if (answer === "save") saveText();
    if (answer !== "no") open();
    else say("ไม่ได้เปิดไฟล์: ข้อสอบที่เขียนไว้ยังอยู่", "good");
  }
  $("replace-yes").addEventListener("click", () => answerReplacing("yes"));
  $("replace-save").addEventListener("click", () => answerReplacing("save"));
  $("replace-no").addEventListener("click", () => answerReplacing("no"));
  $("test-file").addEventListener("change", () => {
    const chosen = Array.from($("test-file").files);
    $("test-file").value = "";
    if (!chosen.length || !ready) return;
    const test = chosen.find((f) => !/\.vud$/i.test(f.name));
    const open = () => openChosen(chosen);
    if (test && !saved && text.value !== "") askBeforeReplacing(test.name, open);
    else open();
  });
  function openChosen(chosen) {
    const isPicture = (f) => /\.vud$/i.test(f.name);
    const test = chosen.find((f) => !isPicture(f));
    Promise.all(chosen.map((f) => f.arrayBuffer().then((b) => new Uint8Array(b), () => null)))
      .then((all) => {
        const said = [];
        chosen.forEach((f, i) => {
          if (!isPicture(f)) return;
          const problem = all[i] ? addPicture(f.name, all[i]) : "อ่านไฟล์ไม่ได้: " + f.name;
          if (problem) said.push(problem);
        });
        const named = chosen.filter(isPicture).length - said.length;
        if (test) {
          const i = chosen.indexOf(test);
          if (all[i]) openTestBytes(test.name, all[i]);
          else said.push("อ่านไฟล์ไม่ได้: " + test.name);
        } else {
          check();
        }
        if (said.length) say(said.join(" · "), "bad");
        else if (!test && named) say("เปิดรูปภาพแล้ว " + named + " ไฟล์", "good");
      });
  }
  function openTestBytes(fileName, bytes) {
    if (!ready) return;
    const kind = /\.tst$/i.test(fileName) ? 1 : /\.csv$/i.test(fileName) ? 2 : 0;
    const result = JSON.parse(withBytes(bytes, (p, n) =>
      Module.UTF8ToString(Module._khosob_teacher_read(p, n, kind))));
    if (result.error) {
      say(fileName + ": " + result.error, "bad");
      return;
    }
    text.value = result.text;
    markSaved(true);
    const base = fileName.replace(/^.*[\\/]/, "").replace(/\.[^.]*$/, "");
    if (/^[A-Za-z0-9]{2,8}$/.test(base)) {
      $("test-name").value = base.toUpperCase();
      storeName();
    }
    const notes = [];
    if (result.tis620) notes.push("อ่านเป็น TIS-620 แล้ว");
    if (result.from) notes.push("แปลงจาก " + result.from + " แล้ว " + result.written + " ข้อ");
    const leftOut = result.leftOut || [], kept = result.notes || [];
    if (leftOut.length) notes.push("ข้ามไป " + leftOut.length + " ข้อ (ดูที่ด้านล่าง)");
    if (kept.length) notes.push("มีหมายเหตุ " + kept.length + " อย่าง (ดูที่ด้านล่าง)");
    say("เปิด " + fileName + " แล้ว" + (notes.length ? ": " + notes.join(", ") : ""), "good");
    // Each by the line of the file opened, those left out and the notes together.
    const told = leftOut.map((n) => ({ line: n.line, text: "ข้ามข้อนี้: " + n.message }))
      .concat(kept.map((n) => ({ line: n.line, text: "หมายเหตุ: " + n.message })))
      .sort((a, b) => a.line - b.line);
    $("import-notes").textContent = told.map((n) => n.line + ": " + n.text).join("\n");
    $("import-notes").hidden = told.length === 0;
    text.setSelectionRange(0, 0);
    text.scrollTop = 0;
    check();
  }
  $("save-tst").addEventListener("click", () => {
    if (!lastCheck || !lastCheck.encoded || text.value === "") {
      say("ยังบันทึกเป็น .TST ไม่ได้: แก้อักขระที่โปรแกรมแสดงไม่ได้ก่อน", "bad");
      return;
    }
    const at = Module._khosob_teacher_encoded(), size = Module._khosob_teacher_encoded_size();
    download(testName() + ".TST", Module.HEAPU8.slice(at, at + size), "application/octet-stream");
    markSaved(true);
    say("บันทึก " + testName() + ".TST แล้ว", "good");
  });
  function saveText() {
    download(testName().toLowerCase() + ".txt", new TextEncoder().encode(text.value),
      "text/plain;charset=utf-8");
    markSaved(true);
  }
  $("save-txt").addEventListener("click", saveText);

  // --- Settings: KHOSOB.INI ----------------------------------------------------
  const fields = Array.from($("settings-form").querySelectorAll("[data-key]"));
  let extraLines = []; // comments and lines of an opened file that no field holds
  function settingsText() {
    const lines = extraLines.slice();
    for (const f of fields) {
      if (f.type === "checkbox") {
        if (f.checked) lines.push(f.dataset.key + " = " + (f.dataset.value || "yes"));
      } else if (f.value.trim() !== "") {
        lines.push(f.dataset.key + " = " + f.value.trim());
      }
    }
    return lines.length ? lines.join("\n") + "\n" : "";
  }
  function settingsChanged() {
    const ini = settingsText();
    $("ini-text").textContent = ini || "(ไม่มีค่าที่ตั้ง: ทุกหน้าจอเป็นแบบปกติ)";
    const s = store();
    if (s) s.setItem(settingsKey, ini);
    check();
  }
  function readSettings(ini) {
    extraLines = [];
    for (const f of fields) {
      if (f.type === "checkbox") f.checked = false;
      else f.value = "";
    }
    for (const raw of ini.replace(/^\uFEFF/, "").split(/\r?\n/)) {
      const line = raw.trim();
      const match = /^([A-Za-z-]+)\s*=\s*(.*)$/.exec(line);
      const field = match && fields.find((f) => f.dataset.key === match[1].toLowerCase());
      if (!field) {
        if (line !== "") extraLines.push(line);
        continue;
      }
      if (field.type === "checkbox") {
        field.checked = match[2].trim().toLowerCase() === (field.dataset.value || "yes");
      }
      else field.value = match[2];
    }
    settingsChanged();
  }
  $("settings-form").addEventListener("input", settingsChanged);
  $("ini-open").addEventListener("click", () => $("ini-file").click());
  $("ini-file").addEventListener("change", () => {
    const file = $("ini-file").files[0];
    $("ini-file").value = "";
    if (file) file.text().then(readSettings);
  });
  $("ini-save").addEventListener("click", () =>
    download("KHOSOB.INI", new TextEncoder().encode(settingsText()), "text/plain;charset=utf-8"));

  // --- The class site ----------------------------------------------------------
  // The pictures the test names ("@NAME" and "@>NAME" lines), as NAME.VUD.
  function picturesNamed() {
    const named = new Set();
    for (const m of text.value.matchAll(/^@>?([A-Za-z0-9]{1,8})\r?$/gm)) {
      named.add(m[1].toUpperCase() + ".VUD");
    }
    return named;
  }
  function describeSite() {
    const ini = settingsText();
    const parts = [];
    if (lastCheck && lastCheck.encoded && !lastCheck.empty) {
      parts.push("ข้อสอบ " + testName() + " " + lastCheck.questions + " ข้อ");
    } else {
      parts.push("ยังไม่มีข้อสอบ: เขียนหรือเปิดข้อสอบในแท็บ \"ข้อสอบ\" ก่อน");
    }
    const limit = $("set-time-limit").value.trim();
    if (limit) parts.push("เวลา " + limit + " นาที");
    if ($("set-student-id").checked) parts.push("ถามเลขประจำตัว");
    if ($("set-shuffle-answers").checked) parts.push("สลับคำตอบ");
    if ($("set-keep-order").checked) parts.push("ไม่สลับข้อ");
    const draw = $("set-questions").value.trim();
    if (draw) parts.push("สุ่ม " + draw + " ข้อ");
    // The pictures go into the site with the test: those opened, and those
    // the test names that are not.
    const named = [...picturesNamed()];
    const inside = named.filter((name) => pictures.has(name));
    const missing = named.filter((name) => !pictures.has(name));
    if (inside.length) parts.push("รูปภาพ " + inside.length + " รูป (" + inside.join(", ") + ")");
    if (missing.length) parts.push("ยังไม่ได้เปิดรูปภาพ " + missing.join(", "));
    $("site-summary").textContent = parts.join(" · ") + (ini ? "" : " · ไม่มีค่าที่ตั้ง");
    $("make-site").disabled = !(lastCheck && lastCheck.encoded && !lastCheck.empty);
  }
  $("make-site").addEventListener("click", () => {
    if (!lastCheck || !lastCheck.encoded || lastCheck.empty) return;
    const at = Module._khosob_teacher_encoded(), size = Module._khosob_teacher_encoded_size();
    // The pictures the test names, of those opened.
    const named = picturesNamed();
    const embedded = new Map([...pictures].filter(([name]) => named.has(name)));
    const html = khosobClassSite.make(testName(), Module.HEAPU8.slice(at, at + size), settingsText(),
      embedded);
    download("index.html", new TextEncoder().encode(html), "text/html;charset=utf-8");
    say("ดาวน์โหลดเว็บสำหรับห้องสอบแล้ว: index.html (" + Math.round(html.length / 1024) + " KB)",
      "good");
  });


  // --- The report --------------------------------------------------------------
  // khosob-tst report itself, on the files chosen, in a folder of the page's
  // own: results files, a roster and the test, told apart by what they hold.
  const reportFolder = "/tmp/khosob-report";
  let chosen = []; // {name, bytes, kind: "results" | "roster" | "test" | "settings" | "keys"}
  let made = null; // {html, items}
  function kindOf(name, bytes) {
    const head = new TextDecoder().decode(bytes.subarray(0, 64)).replace(/^\uFEFF/, "");
    if (/^format,/.test(head)) return "results";
    if (/^student_id,/i.test(head)) return "roster";
    if (/^keys\.csv$/i.test(name) || /^question,(keys|drop)/i.test(head)) return "keys";
    if (/\.ini$/i.test(name)) return "settings";
    if (/\.tst$/i.test(name)) return "test";
    return /\.csv$/i.test(name) ? "results" : "test";
  }
  function sha256(bytes) {
    return withBytes(bytes, (p, n) => Module.UTF8ToString(Module._khosob_teacher_sha256(p, n)));
  }
  // A test's name in any case is one test, as the report takes it.
  const upper = (name) => name.replace(/[a-z]+/g, (letters) => letters.toUpperCase());
  // The tests a results file's records name, read by the report's own reader.
  function recordedTests(f) {
    if (!f.tests) {
      f.tests = JSON.parse(withBytes(f.bytes, (p, n) =>
        Module.UTF8ToString(Module._khosob_teacher_tests_recorded(p, n))));
    }
    return f.tests;
  }
  // The tests the records hold: [{file, sha, count}], most records first.
  function testsInRecords() {
    const groups = new Map();
    for (const f of chosen.filter((c) => c.kind === "results")) {
      for (const t of recordedTests(f)) {
        const key = upper(t.file) + " " + t.sha;
        const g = groups.get(key) || { file: t.file, sha: t.sha, count: 0, keys: "" };
        g.count += t.records;
        // The keys as recorded: those of the record with the most places.
        if (t.keys.length > g.keys.length) g.keys = t.keys;
        groups.set(key, g);
      }
    }
    return Array.from(groups.values()).sort((a, b) => b.count - a.count);
  }
  // A results file without the records of the other tests, by the same reader.
  function recordsOf(bytes, test) {
    return withBytes(bytes, (p, n) => withStrings([test.file, test.sha], (file, sha) => {
      const size = Module._khosob_teacher_keep_records(p, n, file, sha);
      const at = Module._khosob_teacher_kept_records();
      return Module.HEAPU8.slice(at, at + size);
    }));
  }
  function listChosen() {
    const words = { results: "ผลสอบ", roster: "รายชื่อ", test: "ข้อสอบ", settings: "ค่าที่ตั้ง",
      keys: "เฉลยใหม่" };
    $("report-chosen").textContent = "";
    for (const f of chosen) {
      const item = document.createElement("li");
      item.textContent = f.name + " (" + words[f.kind] + ")";
      $("report-chosen").appendChild(item);
    }
    const tests = testsInRecords();
    const select = $("report-test");
    const before = select.value;
    select.textContent = "";
    for (const t of tests) {
      const option = document.createElement("option");
      option.value = upper(t.file) + " " + t.sha;
      option.textContent = t.file + " (" + t.count + " คน, ฉบับ " + t.sha.slice(0, 8) + ")";
      select.appendChild(option);
    }
    if (Array.from(select.options).some((o) => o.value === before)) select.value = before;
    $("report-test-choice").hidden = tests.length < 2;
    showRescore();
  }
  // Scoring again: per question of the test reported, the answers that
  // count as right (the recorded key ticked) and whether it is left out;
  // each change goes to the report as --key or --drop.
  let rescoreOf = ""; // the test the rows are of
  function reportedTest() {
    const tests = testsInRecords();
    const wanted = tests.length > 1 ? $("report-test").value : "";
    return tests.find((t) => upper(t.file) + " " + t.sha === wanted) || tests[0];
  }
  function showRescore() {
    const test = reportedTest();
    $("report-rescore").hidden = !test;
    if (!test) return;
    const of = upper(test.file) + " " + test.sha;
    if (of === rescoreOf) return;
    rescoreOf = of;
    const rows = $("report-rescore-rows");
    rows.textContent = "";
    Array.from(test.keys).forEach((key, i) => {
      const row = document.createElement("tr");
      row.dataset.question = String(i + 1);
      row.dataset.key = key;
      const number = document.createElement("td");
      number.textContent = String(i + 1);
      const answers = document.createElement("td");
      for (let a = 1; a <= 5; a++) {
        const label = document.createElement("label");
        const box = document.createElement("input");
        box.type = "checkbox";
        box.value = String(a);
        box.checked = key === String(a);
        box.addEventListener("change", () => makeReport());
        label.append(box, " " + "กขคงจ"[a - 1] + " ");
        answers.appendChild(label);
      }
      const drop = document.createElement("td");
      const box = document.createElement("input");
      box.type = "checkbox";
      box.className = "drop";
      box.setAttribute("aria-label", "ตัดข้อ " + (i + 1) + " ออก");
      box.addEventListener("change", () => makeReport());
      drop.appendChild(box);
      row.append(number, answers, drop);
      rows.appendChild(row);
    });
  }
  function rescoreArgs() {
    const args = [];
    for (const row of $("report-rescore-rows").rows) {
      const q = row.dataset.question;
      if (row.querySelector("input.drop").checked) {
        args.push("--drop", q);
        continue;
      }
      const ticked = Array.from(row.querySelectorAll("input:not(.drop)"))
        .filter((b) => b.checked).map((b) => b.value);
      // No box ticked: the question as recorded.
      if (ticked.length && ticked.join(",") !== row.dataset.key) args.push("--key", q + "=" + ticked.join(","));
    }
    return args;
  }
  // `startedAt`: when the files were chosen (the measure of the benchmark).
  function makeReport(startedAt = performance.now()) {
    const FS = Module.FS;
    if (FS.analyzePath(reportFolder).exists) {
      for (const name of FS.readdir(reportFolder)) {
        if (name !== "." && name !== "..") FS.unlink(reportFolder + "/" + name);
      }
    } else {
      FS.mkdirTree(reportFolder);
    }
    const tests = testsInRecords();
    const wanted = tests.length > 1 ? $("report-test").value : "";
    // Each file under its own name, as the report names it; a name taken
    // twice gets a number.
    const taken = new Set();
    const place = (name) => {
      let safe = name.replace(/^.*[\\/]/, "").replace(/[^A-Za-z0-9._-]/g, "_") || "file";
      for (let n = 2; taken.has(safe.toUpperCase()); n++) safe = n + "-" + safe;
      taken.add(safe.toUpperCase());
      return safe;
    };
    const args = [];
    // The test given whose content the records name goes under the name they
    // know it by (a class site's records name it MAIN.TST).
    const chosenTest = tests.find((t) => upper(t.file) + " " + t.sha === wanted) || tests[0];
    const testFile = chosen.find((c) => c.kind === "test" && chosenTest && sha256(c.bytes) === chosenTest.sha);
    if (testFile) {
      const name = place(chosenTest.file);
      FS.writeFile(reportFolder + "/" + name, testFile.bytes);
      args.push("--test", name);
      // The changes of key kept beside the test.
      const keysFile = chosen.find((c) => c.kind === "keys");
      if (keysFile) {
        taken.add("KEYS.CSV");
        FS.writeFile(reportFolder + "/KEYS.CSV", keysFile.bytes);
      }
    }
    // The changes chosen on the page, after those of KEYS.CSV: of the test
    // chosen, whose records alone the report is given without its file.
    args.push(...rescoreArgs());
    const roster = chosen.find((c) => c.kind === "roster");
    const outputs = ["report.html", "items.csv"].map((name) => {
      taken.add(name.toUpperCase());
      return name;
    });
    if (roster) {
      const name = place(roster.name);
      FS.writeFile(reportFolder + "/" + name, roster.bytes);
      args.push("--roster", name);
    }
    for (const f of chosen.filter((c) => c.kind === "results")) {
      // Only the records of the test chosen, and every line that is no
      // record of another test (a damaged one is named by the report).
      const bytes = wanted && !testFile ? recordsOf(f.bytes, chosenTest) : f.bytes;
      const name = place(f.name);
      FS.writeFile(reportFolder + "/" + name, bytes);
      args.push(name);
    }
    args.unshift("--html", outputs[0], "--csv", outputs[1]);
    // The header of the report (school, subject, class, teacher) and the
    // grades come from the KHOSOB.INI beside the results: one chosen, else
    // the settings of this page.
    const settings = chosen.find((c) => c.kind === "settings");
    const ini = settings ? settings.bytes : new TextEncoder().encode(settingsText());
    if (ini.length) FS.writeFile(reportFolder + "/KHOSOB.INI", ini);
    const said = { out: [], err: [] };
    khosobPage.capture = said;
    let code;
    try {
      code = withStrings([reportFolder, args.join("\n")],
        (folder, a) => Module._khosob_teacher_report(folder, a));
    } finally {
      khosobPage.capture = null;
    }
    const problems = said.err;
    $("report-problems").textContent = problems.join("\n");
    $("report-problems").hidden = problems.length === 0;
    const read = (name) => {
      const path = reportFolder + "/" + name;
      if (!FS.analyzePath(path).exists) return null;
      FS.chmod(path, 0o644); // the report writes its files for their owner alone
      return FS.readFile(path);
    };
    const html = code === 0 ? read("report.html") : null;
    made = html ? { html, items: read("items.csv") } : null;
    for (const id of ["report-print", "report-save", "report-items"]) $(id).disabled = !made;
    const frame = $("report-frame");
    frame.onload = () => {
      document.body.dataset.reportMs = (performance.now() - startedAt).toFixed(1);
    };
    frame.srcdoc = made ? new TextDecoder().decode(html)
      : "<p style='font-family:sans-serif'>ยังทำรายงานไม่ได้: " +
        (chosen.some((c) => c.kind === "results") ? "ไม่มีผลสอบที่อ่านได้" : "ยังไม่ได้เลือกไฟล์ผลสอบ") +
        "</p>";
    say(made ? "ทำรายงานแล้ว" : "ยังทำรายงานไม่ได้", made ? "good" : "bad");
  }
  function addReportFiles(files) {
    const chosenAt = performance.now();
    const reads = Array.from(files).map((file) => file.arrayBuffer().then((buffer) => {
      const bytes = new Uint8Array(buffer);
      chosen = chosen.filter((c) => c.name !== file.name);
      chosen.push({ name: file.name, bytes, kind: kindOf(file.name, bytes) });
    }));
    Promise.all(reads).then(() => {
      listChosen();
      makeReport(chosenAt);
    }, () => say("อ่านไฟล์ไม่ได้", "bad"));
  }
  $("report-open").addEventListener("click", () => $("report-files").click());
  $("report-files").addEventListener("change", () => {
    addReportFiles($("report-files").files);
    $("report-files").value = "";
  });
  const drop = $("part-report");
  drop.addEventListener("dragover", (e) => {
    e.preventDefault();
    $("report-drop").classList.add("over");
  });
  drop.addEventListener("dragleave", () => $("report-drop").classList.remove("over"));
  drop.addEventListener("drop", (e) => {
    e.preventDefault();
    $("report-drop").classList.remove("over");
    addReportFiles(e.dataTransfer.files);
  });
  $("report-test").addEventListener("change", () => {
    showRescore();
    makeReport();
  });
  $("report-rescore-undo").addEventListener("click", () => {
    rescoreOf = "";
    showRescore();
    makeReport();
  });
  $("report-clear").addEventListener("click", () => {
    chosen = [];
    rescoreOf = "";
    listChosen();
    made = null;
    for (const id of ["report-print", "report-save", "report-items"]) $(id).disabled = true;
    $("report-frame").srcdoc = "";
    $("report-problems").hidden = true;
  });
  $("report-print").addEventListener("click", () => $("report-frame").contentWindow.print());
  $("report-save").addEventListener("click", () => {
    if (made) download("report.html", made.html, "text/html;charset=utf-8");
  });
  $("report-items").addEventListener("click", () => {
    if (made && made.items) download("items.csv", made.items, "text/csv;charset=utf-8");
  });

  // --- Start -------------------------------------------------------------------
  function start() {
    ready = true;
    check();
  }
  {
    const s = store();
    const given = params.get("test");
    text.value = given !== null ? given : (s && s.getItem(textKey)) || "";
    // A text the address gives can be had again from it.
    saved = given !== null || !s || s.getItem(savedKey) !== "0";
    const name = given === null && s && s.getItem(nameKey);
    if (name) $("test-name").value = name;
    text.setSelectionRange(0, 0);
    const ini = s && s.getItem(settingsKey);
    if (ini) readSettings(ini);
    else settingsChanged();
  }
  showPart();
  Module.postRun = (Module.postRun || []).concat([start]);
  return { check, openTestBytes, goToLine, settingsText, readSettings, addReportFiles, testName,
    withStrings, withBytes, download };
})();
