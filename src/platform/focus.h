// Whether the program has the candidate's attention: its window has the
// keyboard focus and is on the screen (not minimised, not left for another
// window, and in the full screen when the program asked for it), or its page
// is the visible tab of a focused browser window.
//
// A host tells when that changes, from its event handling; whoever wants to
// know (the test engine while a test runs) listens. The platform only passes
// the news on with the host's clock; it keeps no count of its own.
#pragma once

#include <cstdint>
#include <functional>

// The host: the candidate left the program (false) or came back (true) at
// NowMs time `nowMs`. A change to the state already in force is ignored, so
// that a host may report every event it gets (focus lost, then minimised).
void HostAttentionChanged(bool present, uint64_t nowMs);

// The listener, or none (an empty function). One at a time.
void SetAttentionListener(std::function<void(bool present, uint64_t nowMs)> listener);

// True unless the host last reported the candidate away.
bool AttentionPresent();
