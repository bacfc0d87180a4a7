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
    Module.preRun.push(() => {
      const folder = "/khosob";
      for (const sample of Module.FS.readdir(folder)) {
        if (/\.tst$/i.test(sample)) Module.FS.unlink(folder + "/" + sample);
      }
      Module.FS.writeFile(folder + "/" + testFile, base64Bytes(data.test));
      if (data.settings) Module.FS.writeFile(folder + "/KHOSOB.INI", data.settings);
      for (const [name, bytes] of Object.entries(data.pictures || {})) {
        if (!/^[A-Z0-9]{1,8}\.VUD$/.test(name)) continue;
        Module.FS.writeFile(folder + "/" + name, base64Bytes(bytes));
      }
    });
    if (!seat) {
      khosobSeat.get((given) => {
        seat = given;
        document.getElementById("canvas").focus();
      });
    }
  }

  // A class site of `codes` (the test in the program's code, a Uint8Array),
  // named `name` (MYTEST), with `settings` (the text of a KHOSOB.INI) and
  // `pictures` (a Map of NAME.VUD to its bytes): the text of its index.html.
  function make(name, codes, settings, pictures) {
    const page = pristine.cloneNode(true);
    page.removeAttribute("style");
    for (const id of ["class-site", "teacher"]) {
      const old = page.querySelector("#" + id);
      if (old) old.remove();
    }
    const base64 = (bytes) => {
      let raw = "";
      for (let i = 0; i < bytes.length; i += 8192) {
        raw += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      }
      return btoa(raw);
    };
    const embedded = {};
    for (const [file, bytes] of pictures || []) embedded[file] = base64(bytes);
    const json = JSON.stringify({ name, test: base64(codes), settings, pictures: embedded })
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
