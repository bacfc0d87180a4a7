// What a teacher sets for the sessions of one folder, in KHOSOB.INI.
//
// The settings file is optional: without it every value below keeps its
// default and every screen of the program stays as it is. The program reads
// the file once at start-up; an unknown key or a bad value is ignored there
// (it must never stop a candidate) and reported by `khosob-tst check`.
//
// This is the one room that the test engine and the shell ask about the
// teacher's choices; they never read KHOSOB.INI themselves.
#pragma once

#include <string>

// integrity = note: the program notes each time the candidate leaves the
// test (another window, a minimised window, a hidden tab) and for how long;
// full-screen: it also takes the full screen before the first question and
// notes each exit from it.
enum class Integrity { kOff, kNote, kFullScreen };

struct ClassroomSettings {
  // student-id = yes: ask for the student number before the intro.
  bool askStudentId = false;
  // results = FOLDER: where the results records go, relative to the current
  // folder or absolute; `results =` with no value turns recording off.
  bool recordResults = true;
  std::string resultsFolder = "RESULTS";
  // time-limit = MINUTES (1 to 600); 0: no limit.
  int timeLimitMinutes = 0;
  // shuffle-answers = yes: the answer texts of a question change places.
  bool shuffleAnswers = false;
  // shuffle-questions = no: the questions come in the order of the file (a
  // teacher can then name "question 3" to the class); the default shuffles.
  bool shuffleQuestions = true;
  // questions = N (1 to 50): each session draws N questions from a bank of
  // up to 1,000; 0: the file is read as a test of at most 50 questions.
  int drawQuestions = 0;
  Integrity integrity = Integrity::kOff;
  // resume = no: an attempt cut short (a power cut, a program killed) is not
  // offered again at the next start. On by default: a candidate's answers
  // are never lost to a cut.
  bool resumeAttempts = true;
  // For the teacher's report alone (khosob-tst report); the program itself
  // shows none of them. school, subject, class, teacher = TEXT: the
  // report's header.
  std::string school, subject, className, teacher;
  // grades = 80 75 70 65 60 55 50: the lowest percent of the grades 4, 3.5,
  // 3, 2.5, 2, 1.5 and 1 (below the last, 0), the Thai school scale by
  // default.
  int gradeBounds[7] = {80, 75, 70, 65, 60, 55, 50};
  bool gradesGiven = false;  // a sound grades = line was read
  // indicator-pass = 60: the lowest percent on an indicator's questions
  // that reaches the indicator.
  int indicatorPass = 60;
  bool indicatorPassGiven = false;  // a sound indicator-pass = line was read
};

// The settings in force for this run (the defaults until some are read).
const ClassroomSettings& CurrentSettings();
// Puts `settings` in force: start-up after reading KHOSOB.INI, and tests.
void UseSettings(const ClassroomSettings& settings);
