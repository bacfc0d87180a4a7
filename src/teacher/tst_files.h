// Reading a whole input and writing an output so that a failure loses
// nothing: the output is written beside its place under a temporary name and
// only then renamed over it, and it may never be the input itself.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tst {

// Reads all bytes of `path`; false with `error` when it cannot.
bool ReadWhole(const std::string& path, std::string& bytes, std::string& error);

// Writes `bytes` to `path`. Refuses when `path` is `input` (when given) itself (by
// device and inode, so another spelling of the same file is caught too) or
// a folder. An existing file keeps its permissions.
bool WriteWhole(const std::string& path, std::string_view bytes, const std::string& input,
                std::string& error);

// What a writer is given, piece by piece.
using PutBytes = std::function<void(std::string_view)>;
// The same with the bytes in pieces that `produce` gives to its `put`, in
// turn: a large output is never held whole in memory. After a piece that
// could not be written the rest are passed over, and nothing is changed.
bool WriteWholeFrom(const std::string& path, const std::function<void(const PutBytes&)>& produce,
                    const std::string& input, std::string& error);

}  // namespace tst
