#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "hosts/web/opened_file.h"
#include "hosts/web/web_keys.h"
#include "platform/crt.h"
#include "platform/focus.h"
#include "screen/displaycode.h"

// The page's side (page.js defines the object khosobPage before the program
// starts). These calls are all the program knows of the browser.
// clang-format off
EM_JS(void, kp_show, (const uint8_t* pixels, int width, int height, int mono, int background), {
  khosobPage.show(HEAPU8.subarray(pixels, pixels + width * height), width, height, mono, background);
});
EM_JS(double, kp_now_ms, (), { return khosobPage.nowMs(); });
EM_JS(void, kp_local_time, (int* fields), {
  const d = new Date();
  const v = [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getDay(), d.getHours(),
             d.getMinutes(), d.getSeconds(), Math.floor(d.getMilliseconds() / 10),
             -d.getTimezoneOffset()];
  for (let i = 0; i < v.length; i++) HEAP32[(fields >> 2) + i] = v[i];
});
// Sleeps until the page has an event for the program, or `ms` pass (no
// limit when negative).
EM_ASYNC_JS(void, kp_sleep, (double ms), { await khosobPage.sleep(ms); });
// The next event: 0 none, 1 a key (code and key into the buffers, the
// modifiers as bits into *mods), 2 a file opened (take it with kp_open_*),
// 3 a click or a tap at page coordinates (*x, *y), 4 the candidate left the
// page or came back (*x 0 or 1).
EM_JS(int, kp_next_event, (char* code, char* key, int capacity, int* mods, int* x, int* y), {
  const e = khosobPage.nextEvent();
  if (!e) return 0;
  if (e.kind === "key") {
    stringToUTF8(e.code, code, capacity);
    stringToUTF8(e.key, key, capacity);
    HEAP32[mods >> 2] = e.mods;
    return 1;
  }
  if (e.kind === "click") {
    HEAP32[x >> 2] = e.x;
    HEAP32[y >> 2] = e.y;
    return 3;
  }
  if (e.kind === "attention") {
    HEAP32[x >> 2] = e.present ? 1 : 0;
    return 4;
  }
  khosobPage.opening = e;
  return 2;
});
// The file's size, and the size of what the page read of it (nothing of a
// file too big to take).
EM_JS(double, kp_open_file_size, (), { return khosobPage.opening.size; });
EM_JS(int, kp_open_size, (), { return khosobPage.opening.bytes.length; });
EM_JS(void, kp_open_take, (uint8_t* bytes, char* name, char* given, int capacity), {
  const e = khosobPage.opening;
  HEAPU8.set(e.bytes, bytes);
  stringToUTF8(e.name, name, capacity);
  stringToUTF8(e.given || "", given, capacity);
});
EM_JS(void, kp_open_result, (int status, const char* savedAs, const char* headline,
                             const char* details), {
  khosobPage.openResult(status, UTF8ToString(savedAs), UTF8ToString(headline),
                        UTF8ToString(details));
});
EM_JS(void, kp_full_screen, (), { khosobPage.toggleFullScreen(); });
EM_JS(void, kp_text_entry, (int open), { khosobPage.textEntry(open !== 0); });
EM_JS(void, kp_want_full_screen, (), { khosobPage.wantFullScreen(); });
EM_JS(void, kp_left, (int count, double seconds, int away), {
  khosobPage.left(count, seconds, away !== 0);
});
EM_JS(void, kp_tone, (int hz), { khosobPage.tone(hz); });
EM_JS(void, kp_quiet, (), { khosobPage.quiet(); });
EM_JS(void, kp_trace, (const char* line), { khosobPage.trace(UTF8ToString(line)); });
EM_JS(void, kp_text, (const char* text, int length), {
  khosobPage.text(UTF8ToString(text, length));
});
EM_JS(void, kp_keep, (const char* path), { khosobPage.keep(UTF8ToString(path)); });
EM_JS(void, kp_ended, (int code), { khosobPage.ended(code); });
EM_JS(void, kp_forget, (const char* path), { khosobPage.forget(UTF8ToString(path)); });
// The key script's `cut`: the page goes at once, as when a battery runs flat.
EM_JS(void, kp_cut, (), { khosobPage.cut(); });
// The attempt's journal, for a lab server (lab.js sends it every few seconds).
EM_JS(void, kp_attempt, (const char* bytes), { khosobPage.attempt(UTF8ToString(bytes)); });
// The lab server (page/lab.js), when the page was served by one: the seat
// as the computer's name, the note that a test began, and the record
// handed in (0 no server, 1 written there, 2 kept to be sent again).
EM_JS(char*, kp_computer_name, (), {
  const name = khosobPage.computerName();
  const size = lengthBytesUTF8(name) + 1;
  const p = _malloc(size);
  stringToUTF8(name, p, size);
  return p;
});
EM_JS(void, kp_test_begun, (const char* test, const char* student), {
  khosobPage.testBegun(UTF8ToString(test), UTF8ToString(student));
});
EM_ASYNC_JS(int, kp_hand_in, (const char* line), {
  return await khosobPage.handIn(UTF8ToString(line));
});
EM_JS(char*, kp_start_test, (), {
  // A class site names its test in place of the lab's function.
  const given = khosobPage.startTest;
  const name = (typeof given === "function" ? given() : given) || "";
  const size = lengthBytesUTF8(name) + 1;
  const p = _malloc(size);
  stringToUTF8(name, p, size);
  return p;
});
EM_JS(char*, kp_hand_in_refusal, (), {
  const reason = khosobPage.handInRefusal();
  const size = lengthBytesUTF8(reason) + 1;
  const p = _malloc(size);
  stringToUTF8(reason, p, size);
  return p;
});
// clang-format on

namespace {

// These bits must agree with the `mods` number that the page sends; Ctrl with Shift arrives as 1 +
// 4 = 5.
constexpr int kModCtrl = 1, kModAlt = 2, kModShift = 4, kModNumLock = 8, kModAltGraph = 16,
              kModCapsLock = 32;
// In bytes, the closing zero included: 255 bytes of UTF-8 hold 85 Thai letters of three bytes
// each.
constexpr int kNameCapacity = 256;

WebModifiers ModifiersOf(int bits) {
  WebModifiers m;
  m.ctrl = (bits & kModCtrl) != 0;
  m.alt = (bits & kModAlt) != 0;
  m.shift = (bits & kModShift) != 0;
  m.numLock = (bits & kModNumLock) != 0;
  m.altGraph = (bits & kModAltGraph) != 0;
  m.capsLock = (bits & kModCapsLock) != 0;
  return m;
}

}  // namespace

WebHost::WebHost(WebOptions options) : options_(std::move(options)) {
  // Reads the member, not the parameter, which has been moved from by now.
  feed_.Add(options_.script);
}

bool WebHost::WantsMonochrome() {
  return false;
}

void WebHost::SetGraphicsMode(bool) {}

void WebHost::ShowPage(const ScreenView& view, bool changed) {
  if (!changed || view.pixels == nullptr) return;
  // The page receives a view of the program's memory, one byte a pixel, not a copy.
  kp_show(view.pixels, view.width, view.height, view.mono ? 1 : 0, view.background);
}

uint64_t WebHost::NowMs() {
  return static_cast<uint64_t>(kp_now_ms());
}

LocalTime WebHost::Now() {
  int f[9] = {};
  kp_local_time(f);
  LocalTime t;
  t.year = f[0];
  t.month = f[1];
  t.day = f[2];
  t.dayOfWeek = f[3];
  t.hour = f[4];
  t.minute = f[5];
  t.second = f[6];
  t.hundredths = f[7];
  t.utcOffsetMinutes = f[8];
  return t;
}

void WebHost::TakePageEvents() {
  char code[kNameCapacity], key[kNameCapacity];
  int mods = 0, x = 0, y = 0;
  for (;;) {
    int kind = kp_next_event(code, key, kNameCapacity, &mods, &x, &y);
    if (kind == 0) return;
    if (kind == 2) {
      OpenFile();
      continue;
    }
    if (kind == 3) {
      Press(x, y);
      continue;
    }
    if (kind == 4) {
      HostAttentionChanged(x != 0, NowMs());
      continue;
    }
    WebKey k = TranslateWebKey(code, key, ModifiersOf(mods));
    if (k.kind == WebKey::kKey) pending_.push_back(k.key);
    if (k.kind == WebKey::kToggleFullScreen) kp_full_screen();
  }
}

void WebHost::OpenFile() {
  // The size decides on its own, because a file too big comes without its bytes and bytes.size()
  // would be 0.
  const double fileSize = kp_open_file_size();
  std::string bytes(static_cast<size_t>(kp_open_size()), '\0');
  char name[kNameCapacity], given[kNameCapacity];
  kp_open_take(reinterpret_cast<uint8_t*>(bytes.data()), name, given, kNameCapacity);
  OpenOutcome out = fileSize > static_cast<double>(kMaxOpenedBytes)
                        ? RefuseTooBig(static_cast<size_t>(fileSize))
                        : OpenTeacherFile(name, bytes, given, options_.folder);
  std::string details;
  for (const std::string& line : out.details) details += line + "\n";
  // The status crosses as its number, so the order of OpenOutcome::Status is part of the agreement
  // with the page.
  kp_open_result(static_cast<int>(out.status), out.savedAs.c_str(), out.headline.c_str(),
                 details.c_str());
}

std::optional<BiosKey> WebHost::WaitEvent(std::optional<uint64_t> deadlineMs, bool forKey) {
  if (!deadlineMs) forKey = true;
  for (;;) {
    TakePageEvents();
    if (pressed_) {
      pressed_ = false;
      return std::nullopt;
    }
    if (!pending_.empty()) {
      BiosKey key = pending_.front();
      pending_.pop_front();
      return key;
    }
    const uint64_t now = NowMs();
    if (feed_.TakeCut(now, forKey)) {
      // Nothing runs after it: what the journal had written is all there is.
      kp_cut();
      std::_Exit(kCutExitCode);
    }
    if (std::optional<BiosKey> key = feed_.Take(now, forKey)) return key;
    if (std::optional<ScriptItem> click = feed_.TakeClick(now, forKey)) {
      Press(click->x, click->y);
      continue;
    }
    if (deadlineMs && now >= *deadlineMs) return std::nullopt;
    std::optional<uint64_t> wake = deadlineMs;
    if (std::optional<uint64_t> due = feed_.NextDueMs(now); due && (!wake || *due < *wake)) {
      wake = due;
    }
    // The page's clock counts whole milliseconds from a finer one: sleep to
    // the deadline, never a busy poll before it.
    kp_sleep(wake ? static_cast<double>(*wake - now) : -1.0);
  }
}

void WebHost::Press(int x, int y) {
  const std::vector<BiosKey> keys = PressAt(x, y);
  std::string names;
  for (BiosKey key : keys) names += (names.empty() ? "" : " ") + NameOfKey(key);
  AddTrace("click\t" + std::to_string(x) + "\t" + std::to_string(y) + "\t" +
           (names.empty() ? "-" : names));
  if (!keys.empty()) pressed_ = true;
}

void WebHost::TextEntry(bool open) {
  kp_text_entry(open ? 1 : 0);
}

void WebHost::StartTone(int hz) {
  // Repeating the sounding tone reaches neither the page nor the trace; after StopTone the same
  // pitch is sent anew.
  if (toneOn_ && toneHz_ == hz) return;
  toneOn_ = true;
  toneHz_ = hz;
  kp_tone(hz);
  AddTrace("sound\t" + std::to_string(hz));
}

void WebHost::StopTone() {
  if (!toneOn_) return;
  toneOn_ = false;
  kp_quiet();
  AddTrace("nosound");
}

void WebHost::WriteText(std::string_view text) {
  if (!text.empty()) kp_text(text.data(), static_cast<int>(text.size()));
}

namespace {

// A kept file's name in the browser's storage: its full path, so that the
// page puts it back before the program has moved into its folder.
std::string KeptName(std::string_view path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), ec);
  return ec ? std::string(path) : full.lexically_normal().string();
}

}  // namespace

void WebHost::FileSaved(std::string_view path) {
  kp_keep(KeptName(path).c_str());
}

void WebHost::FileRemoved(std::string_view path) {
  kp_forget(KeptName(path).c_str());
}

void WebHost::AttemptJournalWritten(std::string_view bytes) {
  kp_attempt(std::string(bytes).c_str());
}

std::string WebHost::ComputerName() {
  char* raw = kp_computer_name();
  std::string name = raw;
  std::free(raw);
  return name;
}

void WebHost::WantFullScreen() {
  kp_want_full_screen();
}

void WebHost::LeavingChanged(int count, long seconds, bool away) {
  kp_left(count, static_cast<double>(seconds), away ? 1 : 0);
}

void WebHost::SessionStarted(std::string_view testFile, std::string_view studentId) {
  kp_test_begun(std::string(testFile).c_str(), std::string(studentId).c_str());
}

Host::HandIn WebHost::HandInRecord(std::string_view line) {
  switch (kp_hand_in(std::string(line).c_str())) {
    case 1:
      return HandIn::kHandedIn;
    case 2:
      return HandIn::kWaiting;
    case 3:
      return HandIn::kRefused;
    default:
      return HandIn::kNoServer;
  }
}

std::string WebHost::StartTestName() {
  char* name = kp_start_test();
  std::string out = name ? name : "";
  std::free(name);
  return out;
}

std::string WebHost::HandInRefusal() {
  char* reason = kp_hand_in_refusal();
  std::string out = reason ? reason : "";
  std::free(reason);
  return out;
}

std::string WebHost::LoginName() {
  return {};
}

void WebHost::NoteText(int x, int y, int colour, std::string_view bytes) {
  // AddTrace tests this too, but here it saves decoding the text for nothing.
  if (!options_.trace) return;
  AddTrace("text\t" + std::to_string(x) + "\t" + std::to_string(y) + "\t" + std::to_string(colour) +
           "\t" + displaycode::DecodeForTrace(bytes));
}

void WebHost::NoteShowPage(int page) {
  AddTrace("show\t" + std::to_string(page));
}

void WebHost::Shutdown(int code) {
  // The trace line goes first, so that the page has it before it learns of the end.
  AddTrace("exit\t" + std::to_string(code));
  kp_ended(code);
}

void WebHost::AddTrace(const std::string& event) {
  if (!options_.trace) return;
  kp_trace((std::to_string(NowMs()) + "\t" + event).c_str());
}
