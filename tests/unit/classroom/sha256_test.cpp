// SHA-256 against the published test vectors (FIPS 180-4 examples and the
// NIST byte-oriented vectors), whole and fed in pieces that straddle blocks.
#include "classroom/sha256.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Checks SHA-256 in two ways: a table of messages with known digests, each hashed in one call and
// again through an incremental hasher, and a temporary file whose digest must equal that of the
// same bytes in memory. The empty message never enters the piece loop, so there Finish runs
// without any Add.
struct Vector {
  std::string message;
  const char* digest;
};

const Vector kVectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlm"
     "nopqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    // 55, 56 and 64 bytes: the padding on either side of a block's end.
    {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
};

TEST(Sha256, MatchesThePublishedVectors) {
  for (const Vector& v : kVectors) {
    EXPECT_EQ(Sha256Hex(v.message), v.digest) << v.message.size() << " bytes";
    // The same bytes in uneven pieces.
    Sha256 h;
    size_t at = 0;
    // Sizes run 1, 4, 13, 40, 24, 73 and so on, always within 1 to 97, so the loop always
    // advances. The 64-byte message is fed as 1, 4, 13, 40 and a clipped 6.
    for (size_t piece = 1; at < v.message.size(); piece = piece * 3 % 97 + 1) {
      const size_t take = std::min(piece, v.message.size() - at);
      h.Add(v.message.data() + at, take);
      at += take;
    }
    EXPECT_EQ(HexDigest(h.Finish()), v.digest) << v.message.size() << " bytes in pieces";
  }
}

TEST(Sha256, OfAFileIsOfItsBytes) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("khosob-sha-" + std::to_string(::getpid()) + ".bin");
  std::string bytes;
  // As 7 is odd, each run of 256 bytes holds every byte value once, zero and line ends included.
  for (int i = 0; i < 20000; ++i) bytes += static_cast<char>(i * 7 % 256);
  // The temporary stream closes at the semicolon, so the bytes are written out before the file is
  // hashed.
  std::ofstream(path, std::ios::binary) << bytes;
  EXPECT_EQ(Sha256OfFile(path.string()), Sha256Hex(bytes));
  std::filesystem::remove(path);
  // A missing file gives an empty string, unlike an empty message, which has a digest.
  EXPECT_EQ(Sha256OfFile(path.string()), "");
}

}  // namespace
