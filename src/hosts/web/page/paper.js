// The teacher's page on paper (index.html#teacher-paper): พิมพ์ข้อสอบ prints
// the booklets and answer sheets through the browser's own print, in the
// layout of khosob-tst print; อ่านกระดาษคำตอบ reads the sheets' pictures
// with the program's own reader, draws what it found over each sheet, and
// lets the teacher settle every doubtful row before the sheet's record is
// kept. Nothing is sent anywhere.
"use strict";

const khosobPaper = (() => {
  const $ = (id) => document.getElementById(id);
  const t = typeof khosobTeacher !== "undefined" ? khosobTeacher : null;
  if (!t || !$("part-paper")) return null;

  let versionsCsv = "";      // of the last print, to be saved
  let readingCsv = "";       // the VERSIONS.csv chosen for reading
  let queue = [];            // the sheets' files still to read
  let sheet = null;          // the reading shown: {file, bitmap, found, rows, ...}
  const records = [];        // the record lines kept
  const chosen = new Map();  // row -> circle chosen by the teacher (0 none)

  const style = document.createElement("style");
  style.textContent = `
    #paper-pages { display: none; }
    @media print {
      body.paper-printing > *:not(#paper-pages) { display: none !important; }
      body.paper-printing #paper-pages { display: block; }
      @page { size: A4; margin: 0; }
      #paper-pages .page { width: 210mm; height: 297mm; break-after: page; overflow: hidden;
        position: relative; }
      #paper-pages .paper-booklet { width: 174mm; padding: 16mm 18mm; font: 12pt Loma, Garuda,
        sans-serif; }
      #paper-pages .paper-question { break-inside: avoid; margin-bottom: 3mm; }
      #paper-pages .paper-question p { margin: 0.6mm 0; }
      #paper-pages .paper-question p.answer { margin-left: 10mm; }
      #paper-pages .paper-question p.more { margin-left: 7mm; }
      #paper-pages .paper-question p.picture { margin-left: 7mm; }
      #paper-pages .paper-question img.right { display: block; margin-left: auto; }
      #paper-pages .paper-booklet header { margin-bottom: 6mm; }
      #paper-pages .paper-booklet { break-after: page; }
    }
    #paper-canvas { max-width: 100%; cursor: crosshair; }
    #paper-findings li { color: #a00; }`;
  document.head.appendChild(style);

  function testCodes() {
    t.check();
    const at = Module._khosob_teacher_encoded(), size = Module._khosob_teacher_encoded_size();
    return size > 0 ? Module.HEAPU8.slice(at, at + size) : null;
  }
  function withTest(call) {
    const codes = testCodes();
    if (!codes) return null;
    return t.withBytes(codes, (p, n) =>
      t.withStrings([t.settingsText(), t.testName() + ".TST"], (s, name) => call(p, n, s, name)));
  }

  // --- Print ------------------------------------------------------------------
  $("paper-print").addEventListener("click", () => {
    const versions = Math.min(8, Math.max(1, Number($("paper-versions").value) || 1));
    const problem = $("paper-print-problem");
    const json = withTest((p, n, s, name) =>
      Module.UTF8ToString(Module._khosob_paper_print(p, n, s, name, versions)));
    const made = json ? JSON.parse(json) : { error: "ข้อสอบยังมีอักขระที่โปรแกรมแสดงไม่ได้" };
    problem.hidden = !made.error;
    problem.textContent = made.error || "";
    if (made.error) return;
    versionsCsv = made.versions;
    $("paper-save-versions").disabled = false;
    let pages = $("paper-pages");
    if (!pages) {
      pages = document.createElement("div");
      pages.id = "paper-pages";
      document.body.appendChild(pages);
    }
    // The program's own markup: the test's text in it is escaped there.
    pages.innerHTML = made.booklets.join("") +
      made.sheets.map((svg) => '<div class="page">' + svg + "</div>").join("");
    document.body.classList.add("paper-printing");
    window.addEventListener("afterprint", () => document.body.classList.remove("paper-printing"),
      { once: true });
    window.print();
  });
  $("paper-save-versions").addEventListener("click", () =>
    t.download("VERSIONS.csv", new TextEncoder().encode(versionsCsv), "text/csv;charset=utf-8"));

  // --- Read -------------------------------------------------------------------
  const status = (text) => { $("paper-status").textContent = text; };
  $("paper-open-versions").addEventListener("click", () => $("paper-versions-file").click());
  $("paper-versions-file").addEventListener("change", async (e) => {
    const file = e.target.files[0];
    e.target.value = "";
    if (!file) return;
    readingCsv = await file.text();
    const why = withTest((p, n, s, name) => t.withStrings([readingCsv], (csv) =>
      Module.UTF8ToString(Module._khosob_paper_prepare(csv, p, n, s, name))));
    if (why === null) status("ข้อสอบยังมีอักขระที่โปรแกรมแสดงไม่ได้");
    else status(why || "พร้อมอ่านกระดาษคำตอบของ " + file.name);
    $("paper-open-sheets").disabled = why !== "";
  });
  $("paper-open-sheets").addEventListener("click", () => $("paper-sheet-files").click());
  $("paper-sheet-files").addEventListener("change", (e) => {
    queue = queue.concat(Array.from(e.target.files));
    e.target.value = "";
    if (!sheet) next();
  });

  async function next() {
    sheet = null;
    chosen.clear();
    $("paper-findings").textContent = "";
    $("paper-accept").disabled = $("paper-skip").disabled = true;
    const file = queue.shift();
    if (!file) {
      status("อ่านครบแล้ว: ได้ผลสอบ " + records.length + " รายการ");
      return;
    }
    let bitmap;
    try {
      bitmap = await createImageBitmap(file);
    } catch (e) {
      status(file.name + ": เปิดรูปภาพไม่ได้");
      return next();
    }
    const work = document.createElement("canvas");
    work.width = bitmap.width;
    work.height = bitmap.height;
    const g = work.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const rgba = g.getImageData(0, 0, work.width, work.height).data;
    const grey = new Uint8Array(work.width * work.height);
    for (let i = 0, j = 0; i < grey.length; i++, j += 4)
      grey[i] = (299 * rgba[j] + 587 * rgba[j + 1] + 114 * rgba[j + 2] + 500) / 1000;
    const json = t.withBytes(grey, (p) => t.withStrings([file.name], (name) =>
      Module.UTF8ToString(Module._khosob_paper_read(p, work.width, work.height, name))));
    sheet = Object.assign(JSON.parse(json), { file, bitmap });
    for (const f of sheet.findings) {
      const item = document.createElement("li");
      item.textContent = file.name + ": " + f.text;
      $("paper-findings").appendChild(item);
    }
    $("paper-skip").disabled = false;
    $("paper-accept").disabled = !sheet.found;
    status(file.name + (sheet.found ? "" : ": " + sheet.why));
    draw();
  }

  const doubtful = (row) => row.state === "two" || row.state === "unclear";
  function draw() {
    const canvas = $("paper-canvas");
    const scale = Math.min(1, 900 / sheet.bitmap.width);
    canvas.width = Math.round(sheet.bitmap.width * scale);
    canvas.height = Math.round(sheet.bitmap.height * scale);
    const g = canvas.getContext("2d");
    g.setTransform(scale, 0, 0, scale, 0, 0);
    g.drawImage(sheet.bitmap, 0, 0);
    if (!sheet.found) return;
    const ring = (xy, colour) => {
      g.beginPath();
      g.arc(xy[0], xy[1], sheet.radius * 1.3, 0, 2 * Math.PI);
      g.strokeStyle = colour;
      g.lineWidth = Math.max(2, sheet.radius / 3);
      g.stroke();
    };
    for (const m of sheet.marks) ring(m, "#06c");
    if (sheet.version === 0) for (const c of sheet.versionCircles) ring(c, "#d00");
    for (const row of sheet.rows) {
      if (chosen.has(row.row)) {
        const c = chosen.get(row.row);
        if (c > 0) ring(row.circles[c - 1], "#06c");
        else for (const xy of row.circles) ring(xy, "#06c8");
      } else if (doubtful(row)) {
        for (const xy of row.circles) ring(xy, "#d00");
      } else if (row.state === "one") {
        ring(row.circles[row.choice - 1], "#0a0");
      }
    }
  }

  // A click on a circle of a doubtful row settles it; on the circle chosen
  // once more, leaves the row blank. The version's circles likewise.
  $("paper-canvas").addEventListener("click", (e) => {
    if (!sheet || !sheet.found) return;
    const canvas = $("paper-canvas"), box = canvas.getBoundingClientRect();
    const scale = canvas.width / sheet.bitmap.width * (box.width / canvas.width);
    const x = (e.clientX - box.left) / scale, y = (e.clientY - box.top) / scale;
    const near = (xy) => Math.hypot(xy[0] - x, xy[1] - y) <= sheet.radius * 1.6;
    if (sheet.version === 0) {
      sheet.versionCircles.forEach((xy, v) => {
        if (near(xy) && Module._khosob_paper_settle(0, v + 1)) sheet.version = v + 1;
      });
    }
    for (const row of sheet.rows) {
      if (!doubtful(row)) continue;
      row.circles.forEach((xy, i) => {
        if (!near(xy)) return;
        const choice = chosen.get(row.row) === i + 1 ? 0 : i + 1;
        if (Module._khosob_paper_settle(row.row, choice)) chosen.set(row.row, choice);
      });
    }
    draw();
  });

  $("paper-accept").addEventListener("click", () => {
    // A student number the reader could not read: the teacher gives it (or
    // keeps the record without one) before the record is kept.
    if (sheet && sheet.idWaits) {
      const id = window.prompt("อ่านเลขประจำตัวนักเรียนในกระดาษแผ่นนี้ไม่ได้: พิมพ์เลขประจำตัว" +
        "นักเรียน (เว้นว่างไว้ถ้าจะบันทึกผลสอบโดยไม่มีเลข)", "");
      if (id === null) return;
      const ok = t.withStrings([id.trim()], (p) => Module._khosob_paper_settle_student(p));
      if (!ok) {
        status(sheet.file.name + ": เลขประจำตัวนักเรียนมีได้เฉพาะตัวเลข ไม่เกิน 10 หลัก");
        return;
      }
      sheet.idWaits = false;
    }
    const line = Module.UTF8ToString(Module._khosob_paper_record());
    if (!line) {
      status(sheet.file.name + ": ยังมีข้อที่เป็นสีแดง ให้คลิกเลือกก่อน");
      return;
    }
    records.push(line);
    $("paper-save-results").disabled = false;
    next();
  });
  $("paper-skip").addEventListener("click", () => next());
  $("paper-save-results").addEventListener("click", () => {
    const header = Module.UTF8ToString(Module._khosob_paper_header());
    t.download("paper.csv", new TextEncoder().encode(header + records.join("")),
      "text/csv;charset=utf-8");
  });
  return { next };
})();
