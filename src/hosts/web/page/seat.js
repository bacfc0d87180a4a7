// The seat: which computer of the room this browser is ("เครื่องที่"). The
// page asks once and the browser keeps the answer; ?seat=NAME gives it
// without asking (and keeps nothing). Whatever names a record's computer in
// a room of browsers asks here, the class site and the lab's page alike:
// khosobSeat.get(done).
"use strict";

const khosobSeat = (() => {
  const storageKey = "khosob-seat";
  // Where the lab's page kept its seat before it asked here: taken over once.
  const earlierLabKey = "khosob-lab:seat";
  // A seat as the records writer keeps a computer's name, and as the lab
  // server takes it: ASCII letters, digits, '-' and '_', at most 32. Such a
  // name also goes unchanged into a file name (the downloads').
  const valid = (name) => /^[A-Za-z0-9_-]{1,32}$/.test(name);
  function store() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;
    }
  }
  // The seat when it is known already, else "".
  function known() {
    const given = new URLSearchParams(location.search).get("seat");
    if (given !== null && valid(given)) return given;
    const s = store();
    if (!s) return "";
    const kept = s.getItem(storageKey);
    if (kept && valid(kept)) return kept;
    const earlier = s.getItem(earlierLabKey);
    if (earlier !== null) {
      s.removeItem(earlierLabKey);
      if (valid(earlier)) {
        s.setItem(storageKey, earlier);
        return earlier;
      }
    }
    return "";
  }
  // Calls done(seat): at once when it is known, else once the person at the
  // computer has typed it into the page's form #class-seat-form.
  function get(done) {
    const seat = known();
    if (seat) {
      done(seat);
      return;
    }
    const form = document.getElementById("class-seat-form");
    const field = document.getElementById("class-seat-field");
    form.hidden = false;
    field.focus();
    form.addEventListener("submit", function answered(e) {
      e.preventDefault();
      const typed = field.value.trim();
      if (!valid(typed)) {
        field.setCustomValidity("ตัวอักษรภาษาอังกฤษ ตัวเลข - หรือ _ ไม่เกิน 32 ตัว");
        form.reportValidity();
        return;
      }
      field.setCustomValidity("");
      form.removeEventListener("submit", answered);
      form.hidden = true;
      const s = store();
      if (s) s.setItem(storageKey, typed);
      done(typed);
    });
    field.addEventListener("input", () => field.setCustomValidity(""));
  }
  return { get, known, valid };
})();
