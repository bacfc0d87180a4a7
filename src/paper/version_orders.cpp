/*
 * Makes each version by loading the test afresh in the file's order, shuffling it in the engine's
 * global tables from a known seed, and copying out both the order and the questions as shown. The
 * result depends on the sequence of draws, so the seeding, the shuffle of questions and the
 * shuffle of answers must keep their order for a seed to give the same version again. Settings,
 * IOChecking and RandSeed are shared with the rest of the program; the first two are put back on
 * every way out, RandSeed is not.
 */
#include "paper/version_orders.h"

#include "classroom/sha256.h"
#include "paper/messages.h"
#include "paper/sheet_layout.h"
#include "platform/files.h"
#include "platform/system.h"
#include "screen/displaycode.h"
#include "testengine/answer_order.h"
#include "testengine/questionpage.h"
#include "testengine/testfile.h"

namespace paper {

namespace {

// The settings a load runs under, put back when it is done.
class SettingsFor {
 public:
  // The current settings are saved before the new ones are put in use. The destructor covers the
  // early returns of MakeVersions too.
  explicit SettingsFor(const ClassroomSettings& settings) : saved_(CurrentSettings()) {
    UseSettings(settings);
  }
  ~SettingsFor() { UseSettings(saved_); }

 private:
  ClassroomSettings saved_;
};

// Positions 1 to n in the order of a permutation drawn from the generator
// as it stands (the session draws the same way, and exchanges alike).
void ShuffleFromSeed(int n) {
  // A number already drawn is thrown away and drawn again, and every such draw moves the generator
  // on. Another way of making a permutation, however fair, would give other versions from the same
  // seeds. The arrays count from 1, so n may be at most kMaxQuestions.
  bool drawn[kMaxQuestions + 1] = {};
  int permutation[kMaxQuestions + 1] = {};
  for (int l = 1; l <= n; ++l) {
    int r;
    do {
      r = Random(n) + 1;
    } while (drawn[r]);
    drawn[r] = true;
    permutation[l] = r;
  }
  ApplyExchanges(permutation, n);
}

}  // namespace

std::vector<std::string> CircleLabels(const QuestionRecord& record) {
  std::vector<std::string> labels;
  // Takes the first character of each answer line and stops at kMaxCircles, the same limit
  // MakeVersions puts on a row's answers, so labels and circles stay in step.
  for (int k : AnswerLinesOf(record))
    if (labels.size() < static_cast<size_t>(kMaxCircles))
      labels.push_back(displaycode::DecodeToUtf8(record.Lines[k].view().substr(0, 1)));
  return labels;
}

std::vector<int> AnswerLinesOf(const QuestionRecord& record) {
  std::vector<int> lines;
  for (int k = 2; k <= kTextLines; ++k)
    if (IsAnswerLine(record.Lines[k])) lines.push_back(k);
  return lines;
}

bool MakeVersions(const std::string& path, const ClassroomSettings& settings, int count,
                  uint32_t firstSeed, PrintedTest& test, std::string& why) {
  test = {};
  if (count < 1 || count > kMaxVersions) {
    why = TeacherMessage("the number of versions must be 1 to 8");
    return false;
  }
  test.orders.testSha256 = Sha256OfFile(ResolveName(path));
  // The loader draws and reads; the shuffles are made here from the seed.
  ClassroomSettings loading = settings;
  // With both shuffles off, the load leaves the questions in the file's order, and no shuffle is
  // applied twice.
  loading.shuffleQuestions = false;
  loading.shuffleAnswers = false;
  const SettingsFor using_(loading);
  const bool checking = IOChecking;
  // A failed load is then found by asking IOResult below. Unlike the settings, this flag has no
  // guard object and has to be put back by hand before each return.
  IOChecking = false;
  for (int v = 0; v < count; ++v) {
    // From a first seed of 1000 the third version gets 1002. Past 4294967295 the sum wraps to 0,
    // which is still a seed ReadVersions accepts.
    const uint32_t seed = firstSeed + static_cast<uint32_t>(v);
    RandSeed = seed;
    TextFile f;
    Assign(f, path);
    testEmpty = false;
    int16_t questions = 0;
    LoadTestObserved(f, LenString<120>("PAPER.TST"), questions, nullptr);
    if (IOResult() != 0) {
      IOChecking = checking;
      why = TeacherMessage("the test file cannot be read");
      return false;
    }
    if (testEmpty || questions <= 0) {
      IOChecking = checking;
      why = TeacherMessage("the test file holds no question");
      return false;
    }
    // Seeded a second time because the load may have drawn numbers. The shuffles thus depend on
    // the seed alone and not on what the loader did.
    RandSeed = seed;
    if (settings.shuffleQuestions) ShuffleFromSeed(questions);
    if (settings.shuffleAnswers)
      for (int l = 1; l <= questions; ++l) ShuffleAnswers(l);
    VersionOrder order{VersionName(v), seed, {}};
    std::vector<QuestionRecord> shown;
    for (int l = 1; l <= questions; ++l) {
      VersionRow row;
      row.question = testOrigin[l];
      const std::vector<int> lines = AnswerLinesOf(testQuestions[l]);
      for (size_t k = 0; k < lines.size() && k < static_cast<size_t>(kMaxCircles); ++k) {
        // The letter at the head of the line gives the label, and the label leads to the answer's
        // place in the file before the shuffle. A line whose label is not a usable number falls
        // back to its own place in the row.
        const int label = KeyNumberOf(testQuestions[l].Lines[lines[k]][0]);
        row.answers.push_back(label >= 1 && label <= kMaxAnswers ? testAnswerOrigin[l][label]
                                                                 : static_cast<int>(k) + 1);
      }
      order.rows.push_back(std::move(row));
      shown.push_back(testQuestions[l]);
    }
    test.orders.versions.push_back(std::move(order));
    test.shown.push_back(std::move(shown));
    // The count of the file's records, which sets the length of the keys; a version's own number
    // of questions is the size of its rows.
    test.orders.questions = testBankSize;
  }
  IOChecking = checking;
  for (int r = 1; r <= test.orders.questions; ++r) {
    // Kept in the file's order, once for all versions, since ScoreSheet turns the answers back
    // into that order. A key out of range becomes '-', which is never counted as right.
    const KeyNumber key = bankKeys[r];
    test.keys += key >= 1 && key <= kMaxAnswers ? static_cast<char>('0' + key) : '-';
  }
  return true;
}

}  // namespace paper
