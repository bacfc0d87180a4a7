// The page in a computer lab: when the site was served by khosob-lab (its
// head carries <meta name="khosob-lab">), the page takes the teacher's tests
// and settings from the server before the program starts, names its seat,
// tells the board when a test begins, and hands in each record. A record
// stays in the browser's storage until the server answers that it is
// written, and is sent again at the next chance (a timer, the network
// coming back, the next start of the page); one the server refuses stays in
// the browser's results with the reason. The lab's page never turns into a
// plain site: while the server does not answer, it waits and asks again,
// and says so. Without the mark none of this does anything and the page is
// as it always is.
"use strict";

const khosobLab = (() => {
  const pendingKey = "khosob-lab:pending";
  const refusedKey = "khosob-lab:refused";
  const retryMs = 15000;
  const served = !!document.querySelector('meta[name="khosob-lab"]');
  let active = false, seat = "", retryTimer = null, sending = null;
  // The page token of each seat, as the server gave it for that seat.
  const tokens = {};
  // The reasons of the records refused while this page runs, in Thai, and
  // the last one of a hand-in, for the results screen.
  const refusedNow = new Map();
  let lastRefusal = "";
  let waited = false;
  // The test the program starts on: MAIN.TST when the folder has one, else
  // the folder's first test ("" for MAIN.TST).
  let startTest = "";

  // The lab's page shows what a class site shows: the program, full screen
  // and the download of the results, no teacher's buttons.
  if (served) {
    document.body.classList.add("class-site");
    for (const id of ["open-button", "open-file", "forget-button", "teacher-button"]) {
      const element = document.getElementById(id);
      if (element) element.disabled = true;
    }
  }
  // The bar has said that a record waits: it says when the record arrives
  // (the results screen keeps what it said at the hand-in).
  let waitingSaid = false;

  function storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;
    }
  }
  function say(text, kind) {
    khosobPage.say(text, kind);
  }

  // A fetch that gives up after `ms`.
  async function ask(path, init, ms) {
    const control = new AbortController();
    const timer = setTimeout(() => control.abort(), ms);
    try {
      return await fetch(path, Object.assign({ cache: "no-store", signal: control.signal }, init));
    } finally {
      clearTimeout(timer);
    }
  }

  // The form the page sends: token, seat and the fields, as text/plain (a
  // record may be longer than a form the server's library would read).
  function form(fields) {
    return Object.entries(fields)
      .map(([k, v]) => encodeURIComponent(k) + "=" + encodeURIComponent(v)).join("&");
  }

  async function renewToken(forSeat) {
    const r = await ask("/lab/session?seat=" + encodeURIComponent(forSeat), {}, 5000);
    if (!r.ok) throw new Error("session " + r.status);
    const session = await r.json();
    tokens[forSeat] = session.token;
    // A server that keeps the attempts in progress says so.
    if (session.attempts === true) attemptsKept = true;
    return tokens[forSeat];
  }
  async function tokenOf(forSeat) {
    return tokens[forSeat] || renewToken(forSeat);
  }

  // Does `step` until it works: the lab's page waits for its server, and
  // says that it waits, never going on without it. Pauses grow to 10 s.
  async function untilDone(step, what) {
    for (let attempt = 1; ; attempt++) {
      try {
        return await step();
      } catch (e) {
        const wait = Math.min(10, 2 * attempt);
        say("ยังติดต่อเครื่องครูไม่ได้ (" + what + "): จะลองอีกครั้งใน " + wait + " วินาที", "bad");
        waited = true;
        await new Promise((resolve) => setTimeout(resolve, wait * 1000));
      }
    }
  }

  async function bytesOf(path) {
    const r = await ask(path, {}, 20000);
    if (!r.ok) throw new Error(path + " " + r.status);
    return new Uint8Array(await r.arrayBuffer());
  }

  // The teacher's tests take the place of the shipped ones, and the
  // teacher's KHOSOB.INI is the folder's.
  async function takeFolder(folder) {
    const r = await ask("/lab/tests", {}, 10000);
    if (!r.ok) throw new Error("tests " + r.status);
    const tests = await r.json();
    const files = [];
    for (const t of tests) files.push([t.name, await bytesOf("/lab/tests/" + encodeURIComponent(t.name))]);
    // The pictures its questions show come with the tests.
    const pictures = await ask("/lab/pictures", {}, 10000);
    if (pictures.ok) {
      for (const name of await pictures.json()) {
        files.push([name, await bytesOf("/lab/pictures/" + encodeURIComponent(name))]);
      }
    }
    const settings = await bytesOf("/lab/settings");
    // The extra time of the class roster: student numbers and times alone.
    const roster = await bytesOf("/lab/roster");
    const FS = Module.FS;
    for (const name of FS.readdir(folder)) {
      if (/\.tst$/i.test(name) || /^khosob\.ini$/i.test(name) || /^roster\.csv$/i.test(name) ||
          (/\.vud$/i.test(name) && !/^title\.vud$/i.test(name))) {
        FS.unlink(folder + "/" + name);
      }
    }
    for (const [name, bytes] of files) FS.writeFile(folder + "/" + name, bytes);
    // Only the folder's tests: without a MAIN.TST there, the program starts
    // on the first of them and makes no empty MAIN.TST.
    const names = tests.map((t) => t.name);
    startTest = names.some((n) => /^main\.tst$/i.test(n)) || !names.length ? "" : names[0];
    if (settings.length) FS.writeFile(folder + "/KHOSOB.INI", settings);
    if (roster.length) FS.writeFile(folder + "/ROSTER.CSV", roster);
  }

  // A server that holds the test (khosob-lab --hold) serves none of it until
  // the teacher starts: the page waits on its own screen, with the seat and
  // the student number the candidate types there shown on the board, and
  // asks every 400 ms (within the server's pace for a seat), so that every
  // seat starts within a second of the start (and a late one at once).
  async function waitForStart() {
    const screen = document.getElementById("lab-hold");
    const field = document.getElementById("lab-hold-student");
    for (let first = true; ; first = false) {
      const token = await tokenOf(seat);
      const student = (field && /^[0-9A-Za-z-]{1,20}$/.test(field.value.trim())) ? field.value.trim() : "";
      const r = await ask("/lab/hold", {
        method: "POST",
        headers: { "Content-Type": "text/plain;charset=UTF-8" },
        body: form({ token, seat, student }),
      }, 5000);
      if (r.status === 403) await renewToken(seat);
      else if (!r.ok && r.status !== 429) throw new Error("hold " + r.status);
      else if (r.ok && !(await r.json()).held) break;
      if (first && screen) {
        document.getElementById("lab-hold-seat").textContent = "เครื่องที่ " + seat;
        screen.hidden = false;
        if (field) field.focus();
      }
      await new Promise((resolve) => setTimeout(resolve, 400));
    }
    if (screen) screen.hidden = true;
  }

  // Before the program starts: the page of a lab server takes its seat, its
  // token and the teacher's folder, however long the server takes.
  // The attempt in progress, for the server: the latest journal, sent at
  // most every few seconds, so that the teacher can move it to a spare seat
  // when this computer dies; "" once it ended.
  const attemptEveryMs = 3000;
  let attemptsKept = false, attemptBytes = null, attemptTimer = null;
  function sendAttempt() {
    attemptTimer = null;
    if (attemptBytes === null) return;
    const journal = attemptBytes;
    attemptBytes = null;
    tokenOf(seat).then((token) => ask("/lab/attempt", {
      method: "POST",
      headers: { "Content-Type": "text/plain;charset=UTF-8" },
      body: form({ token, seat, journal }),
    }, 4000)).catch(() => {});
  }
  // At the start: an attempt the teacher moved to this seat becomes the
  // program's journal (it offers it before the menu); this seat's own,
  // moved to another, is forgotten here, so that one record arrives.
  const movedJournal = "pending/attempt-moved.jnl";
  async function takeAttempt(folder) {
    if (!attemptsKept) return;
    const token = await tokenOf(seat);
    const r = await ask("/lab/attempt?seat=" + encodeURIComponent(seat) + "&token=" +
      encodeURIComponent(token), {}, 5000);
    const FS = Module.FS;
    if (r.status === 410) {
      for (const f of khosobPage.keptFiles()) {
        if (!/\.jnl$/.test(f.path)) continue;
        khosobPage.forget(f.path);
        try {
          FS.unlink(f.path);
        } catch (e) {
          // Not put back into the folder: nothing more to do.
        }
      }
      return;
    }
    if (r.status !== 200) return;
    const bytes = new Uint8Array(await r.arrayBuffer());
    const path = folder + "/" + movedJournal;
    FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
    FS.writeFile(path, bytes);
    khosobPage.keep(path);
  }

  async function prepare(folder) {
    if (!served) return; // a plain web space: the page as it always is
    active = true;
    // The seat, as a class site asks it: once per browser, unless ?seat=
    // names it.
    seat = await new Promise((resolve) => khosobSeat.get(resolve));
    await untilDone(() => renewToken(seat), "ขอเข้าสอบ");
    await untilDone(() => waitForStart(), "รอครูเริ่มการสอบ");
    await untilDone(() => takeFolder(folder), "รับข้อสอบ");
    await takeAttempt(folder).catch(() => {});
    if (waited) say("ติดต่อเครื่องครูได้แล้ว", "good");
    window.addEventListener("online", () => sendPending());
    sendPending();
  }

  // Why the server refused, in Thai, by the kind it names.
  function refusalText(kind, reason) {
    const words = {
      test: "ข้อสอบนี้ไม่ใช่ข้อสอบที่เครื่องครูเปิดให้สอบอยู่ (ครูอาจเปลี่ยนข้อสอบระหว่างสอบ)",
      keys: "เฉลยในผลสอบไม่ตรงกับข้อสอบของเครื่องครู",
      recording: "เครื่องครูปิดการบันทึกผลสอบอยู่",
      student: "เลขประจำตัวนักเรียนนี้เริ่มสอบที่เครื่องอื่นแล้ว",
      full: "เครื่องครูรับผลสอบจากเครื่องนี้ได้ไม่เกินที่กำหนด",
    };
    return words[kind] || "ผลสอบอยู่ในรูปแบบที่เครื่องครูไม่รับ" + (reason ? " (" + reason + ")" : "");
  }

  // The records the server refused, kept with their reasons (the results
  // files of the page keep them too, for ดาวน์โหลดผลสอบ).
  function keepRefused(item, reason) {
    const store = storage();
    if (!store) return;
    try {
      const list = JSON.parse(store.getItem(refusedKey) || "[]");
      list.push({ seat: item.seat, record: item.record, reason, at: new Date().toISOString() });
      store.setItem(refusedKey, JSON.stringify(list.slice(-50)));
    } catch (e) {
      // Kept in the results file all the same.
    }
  }

  function refusedList() {
    const store = storage();
    try {
      return store ? JSON.parse(store.getItem(refusedKey) || "[]") : [];
    } catch (e) {
      return [];
    }
  }

  // The records waiting: in the browser's storage, or only in the page when
  // the browser keeps none (then they last as long as the page).
  let unstored = null;
  function pending() {
    const store = storage();
    if (!store || unstored) return (unstored || []).slice();
    try {
      return JSON.parse(store.getItem(pendingKey) || "[]");
    } catch (e) {
      return [];
    }
  }
  function setPending(list) {
    const store = storage();
    if (store && !unstored) {
      try {
        store.setItem(pendingKey, JSON.stringify(list));
        return;
      } catch (e) {
        // The storage is full: from now on they are kept in the page.
      }
    }
    unstored = list.slice();
  }

  // Sends one kept record: "written", "again" (no answer, or not now), or
  // "refused" with the reason in Thai.
  async function sendOne(item) {
    for (let attempt = 0; attempt < 2; attempt++) {
      let r;
      try {
        const token = await tokenOf(item.seat);
        r = await ask("/lab/record", {
          method: "POST",
          headers: { "Content-Type": "text/plain;charset=UTF-8" },
          body: form({ token, seat: item.seat, record: item.record }),
        }, 4000);
      } catch (e) {
        return { state: "again" };
      }
      if (r.ok) return { state: "written" };
      const reason = (await r.text().catch(() => "")).trim();
      if (r.status === 403 && attempt === 0) {
        // A server started again since this page was served: a new token.
        delete tokens[item.seat];
        continue;
      }
      if (r.status === 429 || r.status >= 500 || r.status === 403) return { state: "again" };
      return { state: "refused", reason: refusalText(r.headers.get("X-Khosob-Refusal"), reason) };
    }
    return { state: "again" };
  }

  // Sends every kept record, one after another; true when none waits.
  function sendPending() {
    if (!active) return Promise.resolve(true);
    if (sending) return sending;
    clearTimeout(retryTimer);
    sending = (async () => {
      for (const item of pending()) {
        const out = await sendOne(item);
        if (out.state === "again") break;
        setPending(pending().filter((p) => p.record !== item.record));
        if (out.state === "refused") {
          keepRefused(item, out.reason);
          refusedNow.set(item.record, out.reason);
          say("เครื่องครูไม่รับผลสอบ: " + out.reason + " ผลสอบยังเก็บอยู่ในเครื่องนี้ " +
            "(ดาวน์โหลดผลสอบได้) กรุณาแจ้งครูผู้คุมสอบ", "bad");
        }
      }
      const left = pending().length;
      if (left) {
        say("ผลสอบรอส่งไปเครื่องครู " + left + " รายการ: จะส่งอีกครั้งเอง", "bad");
        waitingSaid = true;
        retryTimer = setTimeout(sendPending, retryMs);
      } else if (waitingSaid) {
        const now = new Date();
        const time = String(now.getHours()).padStart(2, "0") + ":" +
          String(now.getMinutes()).padStart(2, "0");
        say("ผลสอบที่รอส่งถึงเครื่องครูแล้ว เมื่อ " + time + " น. " +
          "(ไม่ต้องสนใจข้อความบนจอที่ว่ายังไม่ถึง)", "good");
        waitingSaid = false;
      }
      return left === 0;
    })().finally(() => {
      sending = null;
    });
    return sending;
  }

  return {
    prepare,
    active: () => active,
    seat: () => (active ? seat : ""),
    // A short note as the test begins.
    testBegun(test, student) {
      if (!active) return;
      tokenOf(seat).then((token) => ask("/lab/started", {
        method: "POST",
        headers: { "Content-Type": "text/plain;charset=UTF-8" },
        body: form({ token, seat, test, student }),
      }, 4000)).then((r) => {
        if (r.status === 409) {
          say("เลขประจำตัวนักเรียน " + student + " เริ่มสอบที่เครื่องอื่นแล้ว: " +
            "เครื่องครูจะไม่รับผลสอบนี้ กรุณาแจ้งครูผู้คุมสอบ", "bad");
        } else if (!r.ok && r.status !== 429) {
          r.text().then((t) => say("เครื่องครูไม่รับ: " + t.trim(), "bad"));
        }
      }, () => {});
    },
    attempt(bytes) {
      if (!active || !attemptsKept) return;
      attemptBytes = bytes;
      if (attemptTimer === null) attemptTimer = setTimeout(sendAttempt, bytes ? attemptEveryMs : 0);
    },
    // 0 no lab server, 1 written on the server, 2 kept to be sent again,
    // 3 refused by the server (refusal() tells why).
    async handIn(record) {
      if (!active) return 0;
      const list = pending();
      if (!list.some((p) => p.record === record)) list.push({ seat, record });
      setPending(list);
      if (sending) await sending;
      const none = await sendPending();
      lastRefusal = refusedNow.get(record) || "";
      if (lastRefusal) return 3;
      if (none) say("ส่งผลสอบถึงเครื่องครูแล้ว", "good");
      return none ? 1 : 2;
    },
    // The candidate left the test or came back (integrity = note): the
    // board marks the seat. A lost note is no loss: the record has the count.
    left(count, seconds, away) {
      if (!active) return;
      tokenOf(seat).then((token) => ask("/lab/left", {
        method: "POST",
        headers: { "Content-Type": "text/plain;charset=UTF-8" },
        body: form({ token, seat, count, seconds, away: away ? 1 : 0 }),
      }, 4000)).catch(() => {});
    },
    refusal: () => lastRefusal,
    startTest: () => startTest,
    pending,
    refused: refusedList,
  };
})();
