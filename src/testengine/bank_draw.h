// The draw of a session's questions from a larger bank (`questions = N`).
#pragma once

// Chooses min(n, bankSize) different records of a bank of bankSize (at most
// kMaxBank) at random and writes their numbers (from 1) to testOrigin[1],
// testOrigin[2], ... in the order of the file. Returns how many it chose.
// A bank of n records or fewer is taken whole.
int DrawFromBank(int bankSize, int n);
