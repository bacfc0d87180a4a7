// What the file services and the directory search share: the host's
// directory as DOS would see it, and the device failures that tests inject.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The names in `dir` ("" for the current directory), "." and ".." left out,
// in byte order. False (and `names` empty) when the directory cannot be read.
bool ListDirectory(const std::string& dir, std::vector<std::string>& names);

// Equal without regard to the case of the ASCII letters.
bool SameNameNoCase(std::string_view a, std::string_view b);

// Splits at the last '/': the directory part keeps its separator.
void SplitAtLastSeparator(std::string_view path, std::string_view& dir, std::string_view& base);

// Takes the next failure that InjectDeviceFailure queued, if any.
bool TakeInjectedFailure(uint8_t& code);
// Takes the next result that InjectCreateFailure queued, if any.
bool TakeInjectedCreateFailure(int& result);
