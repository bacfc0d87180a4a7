// The CSV tokenizer of Debian's libcsv.
#include <csv.h>

#include "teacher/report/csv_tokenizer.h"

namespace tst {

namespace {

void OnField(void* data, size_t len, void* sink) {
  static_cast<CsvTokenSink*>(sink)->Field(
      len == 0 ? std::string_view() : std::string_view(static_cast<const char*>(data), len));
}

void OnRecordEnd(int terminator, void* sink) {
  static_cast<CsvTokenSink*>(sink)->RecordEnd(terminator);
}

class LibcsvTokenizer : public CsvTokenizer {
 public:
  LibcsvTokenizer() { Start(); }
  ~LibcsvTokenizer() override { csv_free(&p_); }
  LibcsvTokenizer(const LibcsvTokenizer&) = delete;
  LibcsvTokenizer& operator=(const LibcsvTokenizer&) = delete;

  bool Feed(std::string_view text, CsvTokenSink& sink) override {
    return csv_parse(&p_, text.data(), text.size(), OnField, OnRecordEnd, &sink) == text.size();
  }
  bool Finish(CsvTokenSink& sink) override {
    return csv_fini(&p_, OnField, OnRecordEnd, &sink) == 0;
  }
  void Restart() override {
    csv_free(&p_);
    Start();
  }
  // libcsv's state ROW_NOT_BEGUN.
  bool BetweenRecords() const override { return p_.pstate == 0; }

 private:
  // The field buffer grows a block at a time: one of a few kilobytes holds
  // any record of the program at once.
  void Start() {
    csv_init(&p_, CSV_STRICT | CSV_STRICT_FINI);
    csv_set_blk_size(&p_, 16 * 1024);
  }
  csv_parser p_{};
};

}  // namespace

std::unique_ptr<CsvTokenizer> NewLibcsvTokenizer() {
  return std::make_unique<LibcsvTokenizer>();
}

}  // namespace tst
