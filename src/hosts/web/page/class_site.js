// A class site: the page as the teacher's page downloads it (#make-site),
// with one test and its settings inside. It starts the program on that test,
// under the name the teacher gave it (SCIM2.TST), with those settings, offers
// no other test and no teacher's page, names each record's computer by the
// seat, and downloads the records as <seat>-<test>-<date>.csv.
//
// Also here: making such a site from this page (khosobClassSite.make).
"use strict";

const khosobClassSite = (() => {
  // The page as it came, before the program's script (which follows this
  // one): what a new class site is made of.
  const pristine = document.documentElement.cloneNode(true);
  const dataElement = document.getElementById("class-site");
  const data = dataElement ? JSON.parse(dataElement.textContent) : null;

  function today() {
    const d = new Date();
    const two = (n) => String(n).padStart(2, "0");
    return d.getFullYear() + "-" + two(d.getMonth() + 1) + "-" + two(d.getDate());
  }

  function base64Bytes(text) {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  if (data) {
    let seat = khosobSeat.known();
    // The file the test is written to: a plain name of the folder, as the
    // teacher's page makes it, whatever the site's text was edited to say.
    const testFile = (/^[A-Z0-9]{1,8}$/.test(data.name) ? data.name : "MAIN") + ".TST";
    khosobPage.classSiteTest = testFile;
    document.body.classList.add("class-site");
    // Only the program and the download button (teacher.css hides the rest).
    for (const id of ["open-button", "open-file", "forget-button", "teacher-button"]) {
      const element = document.getElementById(id);
      if (element) element.disabled = true;
    }
    // Records of this test only, apart from any other site's in this browser.
    khosobPage.keptPrefix = "khosob-class:" + data.name + ":";
    khosobPage.computerName = () => seat || "browser";
    khosobPage.downloadName = (path) =>
      /\.csv$/i.test(path) ? (seat || "browser") + "-" + data.name + "-" + today() + ".csv"
        : path.slice(path.lastIndexOf("/") + 1);
    const put = (test, pictures) => {
      const folder = "/khosob";
      for (const sample of Module.FS.readdir(folder)) {
        if (/\.tst$/i.test(sample)) Module.FS.unlink(folder + "/" + sample);
      }
      Module.FS.writeFile(folder + "/" + testFile, base64Bytes(test));
      if (data.settings) Module.FS.writeFile(folder + "/KHOSOB.INI", data.settings);
      for (const [name, bytes] of Object.entries(pictures || {})) {
        if (!/^[A-Z0-9]{1,8}\.VUD$/.test(name)) continue;
        Module.FS.writeFile(folder + "/" + name, base64Bytes(bytes));
      }
    };
    Module.preRun.push(() => {
      if (!data.sealed) {
        put(data.test, data.pictures);
        return;
      }
      // A sealed site: the program starts once the code has opened the test.
      Module.addRunDependency("seal");
      askCode((opened) => {
        put(opened.test, opened.pictures);
        Module.removeRunDependency("seal");
      });
    });
    if (!seat) {
      khosobSeat.get((given) => {
        seat = given;
        document.getElementById("canvas").focus();
      });
    }
  }

  // --- The seal ------------------------------------------------------------------
  // The test and its pictures of a sealed site are AES-GCM ciphertext, with
  // a key derived from the teacher's code by PBKDF2 (SHA-256) and a salt of
  // the site's own; the code itself is nowhere in the site. A wrong code
  // fails the cipher's check and opens nothing.
  const sealIterations = 600000;
  function bytesBase64(bytes) {
    let raw = "";
    for (let i = 0; i < bytes.length; i += 8192) {
      raw += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    return btoa(raw);
  }
  async function keyOf(code, salt, iterations, use) {
    const material = await crypto.subtle.importKey("raw", new TextEncoder().encode(code),
      "PBKDF2", false, ["deriveKey"]);
    return crypto.subtle.deriveKey({ name: "PBKDF2", salt, iterations, hash: "SHA-256" },
      material, { name: "AES-GCM", length: 256 }, false, [use]);
  }
  async function seal(code, content) {
    const salt = crypto.getRandomValues(new Uint8Array(16));
    const iv = crypto.getRandomValues(new Uint8Array(12));
    const key = await keyOf(code, salt, sealIterations, "encrypt");
    const plain = new TextEncoder().encode(JSON.stringify(content));
    const sealed = new Uint8Array(await crypto.subtle.encrypt({ name: "AES-GCM", iv }, key, plain));
    return { salt: bytesBase64(salt), iv: bytesBase64(iv), iterations: sealIterations,
      data: bytesBase64(sealed) };
  }
  // The content, or null for a wrong code (or a site whose seal was damaged).
  async function open(code, sealed) {
    try {
      const iterations = Number(sealed.iterations);
      if (!(iterations >= 100000 && iterations <= 10000000)) return null;
      const key = await keyOf(code, base64Bytes(sealed.salt), iterations, "decrypt");
      const plain = await crypto.subtle.decrypt({ name: "AES-GCM", iv: base64Bytes(sealed.iv) },
        key, base64Bytes(sealed.data));
      return JSON.parse(new TextDecoder().decode(plain));
    } catch (e) {
      return null;
    }
  }
  // Asks for the code over the screen until it opens the test.
  function askCode(done) {
    const form = document.getElementById("seal-form");
    const field = document.getElementById("seal-code");
    const message = document.getElementById("seal-message");
    form.hidden = false;
    field.focus();
    form.addEventListener("submit", async (e) => {
      e.preventDefault();
      const code = field.value;
      if (!code) return;
      message.textContent = "กำลังเปิดข้อสอบ…";
      const opened = await open(code, data.sealed);
      if (!opened) {
        message.textContent = "รหัสไม่ถูกต้อง ลองอีกครั้ง";
        field.select();
        return;
      }
      field.value = "";
      form.hidden = true;
      document.getElementById("canvas").focus();
      done(opened);
    });
  }

  // A class site of `codes` (the test in the program's code, a Uint8Array),
  // named `name` (MYTEST), with `settings` (the text of a KHOSOB.INI) and
  // `pictures` (a Map of NAME.VUD to its bytes): the text of its index.html.
  // With `code` the test and its pictures go in sealed (make then gives a
  // promise of the text).
  function make(name, codes, settings, pictures, code) {
    if (code) {
      return makeSealed(name, codes, settings, pictures, code);
    }
    return pageText(name, { test: bytesBase64(codes), pictures: embeddedOf(pictures) }, settings);
  }
  function embeddedOf(pictures) {
    const embedded = {};
    for (const [file, bytes] of pictures || []) embedded[file] = bytesBase64(bytes);
    return embedded;
  }
  async function makeSealed(name, codes, settings, pictures, code) {
    const sealed = await seal(code, { test: bytesBase64(codes), pictures: embeddedOf(pictures) });
    return pageText(name, { sealed }, settings);
  }
  function pageText(name, content, settings) {
    const page = pristine.cloneNode(true);
    page.removeAttribute("style");
    for (const id of ["class-site", "teacher"]) {
      const old = page.querySelector("#" + id);
      if (old) old.remove();
    }
    const json = JSON.stringify(Object.assign({ name, settings }, content))
      .replace(/</g, "\\u003c");
    const element = document.createElement("script");
    element.type = "application/json";
    element.id = "class-site";
    element.textContent = json;
    page.querySelector("head").appendChild(element);
    page.querySelector("title").textContent = "khosob: " + name;
    const program = document.getElementById("program");
    const html = "<!DOCTYPE html>\n" + page.outerHTML;
    const end = html.lastIndexOf("</body>");
    return html.slice(0, end) + "<script id=\"program\">" + program.textContent + "</script>\n" +
      html.slice(end);
  }

  return { data, make, today };
})();
