// At start-up, right after the opening tune and before the menu takes a
// key: an attempt cut short in this folder (a power cut, a flat battery, a
// program killed) is offered again. Y goes on with it where the candidate
// was; N, asked twice, writes it as a record not handed in and leaves the
// menu to begin afresh. A journal whose test changed meanwhile is refused
// and named; one that cannot be read is named and left alone.
#pragma once

// True when a dialog was shown (or an attempt run): the menu is drawn
// afresh. Nothing at all with `resume = no` or without a journal.
bool OfferResumeAtStart();
