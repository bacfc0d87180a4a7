// The page in a computer lab: when the site was served by khosob-lab, the
// page takes the teacher's tests and settings from the server before the
// program starts, names its seat, tells the board when a test begins, and
// hands in each record. A record stays in the browser's storage until the
// server answers that it is written, and is sent again at the next chance
// (a timer, the network coming back, the next start of the page). Without a
// lab server none of this does anything and the page is as it always is.
"use strict";

const khosobLab = (() => {
  const pendingKey = "khosob-lab:pending";
  const retryMs = 15000;
  let active = false, token = "", seat = "", retryTimer = null, sending = null;
  // The bar has said that a record waits: it says when the record arrives
  // (the results screen keeps what it said at the hand-in).
  let waitingSaid = false;
  // The attempt in progress, for a server that keeps it: the latest journal,
  // sent at most every few seconds, so that the teacher can move it to
  // another seat when this computer dies.
  const attemptEveryMs = 5000;
  let attemptsKept = false, attemptBytes = null, attemptTimer = null;
  function sendAttempt() {
    attemptTimer = null;
    if (attemptBytes === null) return;
    const journal = attemptBytes;
    attemptBytes = null;
    ask("/lab/attempt", {
      method: "POST",
      headers: { "Content-Type": "text/plain;charset=UTF-8" },
      body: form({ journal }),
    }, 4000).catch(() => {});
  }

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
    return Object.entries(Object.assign({ token, seat }, fields))
      .map(([k, v]) => encodeURIComponent(k) + "=" + encodeURIComponent(v)).join("&");
  }

  async function renewToken() {
    const r = await ask("/lab/session", {}, 5000);
    if (!r.ok) throw new Error("session " + r.status);
    const session = await r.json();
    token = session.token;
    // A server that keeps the attempts in progress says so.
    attemptsKept = session.attempts === true;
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
    const FS = Module.FS;
    for (const name of FS.readdir(folder)) {
      if (/\.tst$/i.test(name) || /^khosob\.ini$/i.test(name) ||
          (/\.vud$/i.test(name) && !/^title\.vud$/i.test(name))) {
        FS.unlink(folder + "/" + name);
      }
    }
    for (const [name, bytes] of files) FS.writeFile(folder + "/" + name, bytes);
    if (settings.length) FS.writeFile(folder + "/KHOSOB.INI", settings);
  }

  // Before the program starts: is there a lab server behind this page?
  async function prepare(folder) {
    if (!/^https?:$/.test(location.protocol)) return;
    try {
      await renewToken();
    } catch (e) {
      return; // a plain web space: the page as it always is
    }
    active = true;
    // The seat, as a class site asks it: once per browser, unless ?seat=
    // names it.
    seat = await new Promise((resolve) => khosobSeat.get(resolve));
    try {
      await takeFolder(folder);
    } catch (e) {
      say("รับข้อสอบจากเครื่องครูไม่ได้ (" + e.message + "): ลองโหลดหน้านี้ใหม่", "bad");
    }
    window.addEventListener("online", () => sendPending());
    sendPending();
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
  // "refused" with the server's reason.
  async function sendOne(item) {
    for (let attempt = 0; attempt < 2; attempt++) {
      let r;
      try {
        r = await ask("/lab/record", {
          method: "POST",
          headers: { "Content-Type": "text/plain;charset=UTF-8" },
          body: Object.entries({ token, seat: item.seat, record: item.record })
            .map(([k, v]) => encodeURIComponent(k) + "=" + encodeURIComponent(v)).join("&"),
        }, 4000);
      } catch (e) {
        return { state: "again" };
      }
      if (r.ok) return { state: "written" };
      const reason = (await r.text().catch(() => "")).trim();
      if (r.status === 403 && attempt === 0) {
        // A server started again since this page was served: a new token.
        try {
          await renewToken();
          continue;
        } catch (e) {
          return { state: "again" };
        }
      }
      if (r.status === 429 || r.status >= 500) return { state: "again" };
      return { state: "refused", reason };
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
        if (out.state === "refused") say("เครื่องครูไม่รับผลสอบ: " + out.reason, "bad");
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
    // A short note; nothing else is sent while the test runs.
    testBegun(test, student) {
      if (!active) return;
      ask("/lab/started", {
        method: "POST",
        headers: { "Content-Type": "text/plain;charset=UTF-8" },
        body: form({ test, student }),
      }, 4000).then((r) => {
        if (!r.ok && r.status !== 429) {
          r.text().then((t) => say("เครื่องครูไม่รับ: " + t.trim(), "bad"));
        }
      }, () => {});
    },
    attempt(bytes) {
      if (!active || !attemptsKept) return;
      attemptBytes = bytes;
      if (attemptTimer === null) attemptTimer = setTimeout(sendAttempt, bytes ? attemptEveryMs : 0);
    },
    // 0 no lab server, 1 written on the server, 2 kept to be sent again.
    async handIn(record) {
      if (!active) return 0;
      const list = pending();
      if (!list.some((p) => p.record === record)) list.push({ seat, record });
      setPending(list);
      if (sending) await sending;
      const none = await sendPending();
      if (none) say("ส่งผลสอบถึงเครื่องครูแล้ว", "good");
      return none ? 1 : 2;
    },
    pending,
  };
})();
