// The records reader's CSV tokenizers: libcsv (natively) and the program's
// own (for the browser and Windows builds) read each case as written here,
// and read the kept fixtures and fuzz inputs exactly alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../../../fuzz/tst_csv_target.h"

namespace {

namespace fs = std::filesystem;

struct CsvCase {
  const char* name;
  std::string bytes;
  const char* log;  // as fuzzsupport::ReadCsvLog writes it
};

const CsvCase kCases[] = {
    {"plain", "a,b\nc,d\n", "R 1-1: [a] [b]\nR 2-2: [c] [d]\nclosed 2\n"},
    {"quoted", "\"a,b\",c\n", "R 1-1: [a,b] [c]\nclosed 1\n"},
    {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", "R 1-1: [say \"hi\"] [\"]\nclosed 1\n"},
    {"CR LF", "a,b\r\nc\r\n", "R 1-1: [a] [b]\nR 2-2: [c]\nclosed 2\n"},
    {"byte-order mark",
     "\xEF\xBB\xBF"
     "a,b\n",
     "R 1-1: [a] [b]\nclosed 1\n"},
    {"a last line cut short", "a,b\nc,d", "R 1-1: [a] [b]\nR 2-2: [c] [d]\nclosed 2\n"},
    {"an unclosed quote", "a,\"b\nc,d\n", "B 1\nR 2-2: [c] [d]\nopen 2\n"},
    {"a line end inside quotes", "\"a\r\nb\",c\nd\n", "R 1-2: [a\nb] [c]\nR 3-3: [d]\nclosed 3\n"},
    {"blanks around fields", " a , b \t,\"c\"  \n", "R 1-1: [a] [b] [c]\nclosed 1\n"},
    {"blanks inside quotes stay", "\" a \",b\n", "R 1-1: [ a ] [b]\nclosed 1\n"},
    {"a quote inside an unquoted field", "a\"b,c\nd\n", "B 1\nR 2-2: [d]\nclosed 2\n"},
    {"text after a closing quote", "\"a\"b\nd\n", "B 1\nR 2-2: [d]\nclosed 2\n"},
    {"a quote after blanks after a closing quote", "\"a\" \"b\nd\n", "B 1\nR 2-2: [d]\nclosed 2\n"},
    {"empty lines are no records", "\n\r\na\n\n", "R 3-3: [a]\nclosed 4\n"},
    {"empty fields", ",\n,,x\n", "R 1-1: [] []\nR 2-2: [] [] [x]\nclosed 2\n"},
    {"a lone carriage return ends a record", "a\rb\n", "R 1-1: [a]\nR 1-1: [b]\nclosed 1\n"},
    {"a refused record over two lines is read again from its second", "\"x\ny\",z\nq\n",
     "R 1-2: [x\ny] [z]\nB 2\nR 3-3: [q]\nclosed 3\n"},
    {"nothing", "", "closed 0\n"},
    {"a quote open at the very end", "\"abc", "B 1\nopen 1\n"},
};

std::vector<std::unique_ptr<tst::CsvTokenizer>> Tokenizers() {
  std::vector<std::unique_ptr<tst::CsvTokenizer>> all;
  all.push_back(tst::NewRfc4180Tokenizer());
#ifdef KHOSOB_HAVE_LIBCSV
  all.push_back(tst::NewLibcsvTokenizer());
#endif
  return all;
}

TEST(CsvForms, EachTokenizerReadsEachCaseAsWritten) {
  for (const auto& tokenizer : Tokenizers())
    for (const CsvCase& c : kCases)
      EXPECT_EQ(fuzzsupport::ReadCsvLog(*tokenizer, c.bytes), c.log) << c.name;
}

TEST(CsvForms, OneTokenizerReadsManyTextsAfterAnError) {
  // The reader restarts the tokenizer for each text: an error in one leaves
  // nothing behind for the next.
  for (const auto& tokenizer : Tokenizers()) {
    fuzzsupport::ReadCsvLog(*tokenizer, "\"open");
    EXPECT_EQ(fuzzsupport::ReadCsvLog(*tokenizer, "a\n"), "R 1-1: [a]\nclosed 1\n");
  }
}

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The results files, rosters and fuzz inputs kept in the tree, through both.
TEST(CsvForms, TheKeptInputsReadAlikeThroughBoth) {
  int files = 0;
  for (const char* dir :
       {"fuzz/corpus/tst_csv", "fuzz/corpus/tst_report", "fuzz/regressions/tst_csv"}) {
    const fs::path folder = fs::path(KHOSOB_SOURCE_DIR) / dir;
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string bytes = Contents(entry.path());
      fuzzsupport::FuzzTstCsv(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      ++files;
    }
  }
  EXPECT_GT(files, 4);
}

}  // namespace
