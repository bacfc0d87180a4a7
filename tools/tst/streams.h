// The command line's files: a name, or "-" (or none) for standard input or
// output.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tst {

// "" and "-" stand for standard input or output.
bool IsStandardStream(const std::string& path);
// The name a message gives a file.
std::string ShownName(const std::string& path);

// All bytes of the input; false with `error` when it cannot be read.
bool ReadInput(const std::string& path, std::string& bytes, std::string& error);

// True, after saying so on standard error, when `bytes` are UTF-16 text
// with its byte-order mark (what Notepad saves as "Unicode"): the tools read
// UTF-8 or TIS-620, and such a file is named for what it is rather than as
// bytes without a display code.
bool TellUtf16(const std::string& path, std::string_view bytes);

// Writes the output as WriteWhole does (never over `input`), or to
// standard output.
bool WriteOutput(const std::string& path, std::string_view bytes, const std::string& input,
                 std::string& error);
// The same with the bytes in pieces, as WriteWholeFrom takes them.
bool WriteOutputFrom(
    const std::string& path,
    const std::function<void(const std::function<void(std::string_view)>&)>& produce,
    const std::string& input, std::string& error);

}  // namespace tst
