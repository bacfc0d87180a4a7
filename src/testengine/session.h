// The test session: load, announce, ask, score, show the results.
#pragma once

#include <cstdint>
#include <string>

#include "classroom/attempt_journal.h"
#include "platform/files.h"
#include "platform/lenstring.h"
#include "testengine/testfile.h"

void RunTestSession(TextFile& f, LenString<120> name);
// Goes on with an attempt cut short, from its journal at `path`: the same
// questions and answer orders, the answers given, the question the candidate
// was on and the time that was left; then as a session ends. False, with
// nothing shown, when the test does not hold what the journal names.
bool ResumeTestSession(TextFile& f, const AttemptJournal& journal, const std::string& path);

// The question page of the session as a candidate first sees it: the frame,
// the header with the test's name and the question's number, the question
// unanswered (the session adds the time left when there is a limit).
void DrawQuestionFrame(const LenString<120>& name, int16_t position);
void DrawQuestionScreen(const LenString<120>& name, int16_t position, const QuestionRecord& record);

// The time of day in whole seconds since midnight.
void ReadClockSeconds(double& t);
// later - earlier, in seconds; a session that ran past midnight counts the
// day that began meanwhile.
double SecondsBetween(double earlier, double later);
// The elapsed time as the results screen shows it: minutes and seconds above
// 60 seconds (shortTimeLabel 1), else seconds alone (0).
void FormatElapsed(long seconds, int16_t& shortTimeLabel, LenString<120>& text);
