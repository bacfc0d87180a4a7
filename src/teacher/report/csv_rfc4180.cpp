// The program's own CSV tokenizer (RFC 4180 with the strict rules of
// csv_tokenizer.h), in standard C++ alone for the builds without libcsv.
#include <string>

#include "teacher/report/csv_tokenizer.h"

namespace tst {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

class Rfc4180Tokenizer : public CsvTokenizer {
 public:
  bool Feed(std::string_view text, CsvTokenSink& sink) override {
    for (const char c : text)
      if (!Step(c, sink)) return false;
    return true;
  }

  bool Finish(CsvTokenSink& sink) override {
    if (state_ == kInField && quoted_) return false;  // a quote left open
    field_.resize(field_.size() - blanks_);           // blanks after the field's text
    if (state_ != kNoRecord) {
      EndField(sink);
      EndRecord(-1, sink);
    }
    Restart();
    return true;
  }

  void Restart() override {
    state_ = kNoRecord;
    field_.clear();
    quoted_ = false;
    blanks_ = 0;
  }

  bool BetweenRecords() const override { return state_ == kNoRecord; }

 private:
  enum State {
    kNoRecord,     // between records
    kBeforeField,  // in a record, before a field's first character
    kInField,
    kAfterQuote,  // a quote in a quoted field: its end, or the first of two
  };

  bool Step(char c, CsvTokenSink& sink) {
    switch (state_) {
      case kNoRecord:
      case kBeforeField:
        if (IsBlank(c)) return true;
        if (IsLineEnd(c)) {
          if (state_ == kBeforeField) {
            EndField(sink);
            EndRecord(static_cast<unsigned char>(c), sink);
          }
          return true;
        }
        if (c == ',') {
          EndField(sink);
          return true;
        }
        state_ = kInField;
        quoted_ = c == '"';
        if (!quoted_) field_.push_back(c);
        return true;
      case kInField:
        if (c == '"') {
          if (!quoted_) return false;  // a quote inside an unquoted field
          state_ = kAfterQuote;
          return true;
        }
        if (!quoted_ && (c == ',' || IsLineEnd(c))) {
          field_.resize(field_.size() - blanks_);
          EndField(sink);
          if (c != ',') EndRecord(static_cast<unsigned char>(c), sink);
          return true;
        }
        field_.push_back(c);
        blanks_ = !quoted_ && IsBlank(c) ? blanks_ + 1 : 0;
        return true;
      case kAfterQuote:
        if (c == ',' || IsLineEnd(c)) {
          field_.resize(field_.size() - blanks_);
          EndField(sink);
          if (c != ',') EndRecord(static_cast<unsigned char>(c), sink);
          return true;
        }
        if (IsBlank(c)) {
          field_.push_back(c);
          ++blanks_;
          return true;
        }
        if (c == '"' && blanks_ == 0) {  // a doubled quote stands for one
          field_.push_back('"');
          state_ = kInField;
          return true;
        }
        return false;  // text after a closing quote
    }
    return false;
  }

  void EndField(CsvTokenSink& sink) {
    sink.Field(field_);
    field_.clear();
    quoted_ = false;
    blanks_ = 0;
    state_ = kBeforeField;
  }

  void EndRecord(int terminator, CsvTokenSink& sink) {
    sink.RecordEnd(terminator);
    state_ = kNoRecord;
  }

  State state_ = kNoRecord;
  std::string field_;
  bool quoted_ = false;
  int blanks_ = 0;  // blanks at the end of field_ that end it if nothing follows
};

}  // namespace

std::unique_ptr<CsvTokenizer> NewRfc4180Tokenizer() {
  return std::make_unique<Rfc4180Tokenizer>();
}

}  // namespace tst
