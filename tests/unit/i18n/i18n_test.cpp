// The teacher's messages in Thai: which language is asked for, the two forms
// of the catalogue (gettext's and the compiled table) giving the same
// strings, each translation keeping its printf conversions, and a Thai form
// for every message that the code wraps in Tr.
#include "teacher/i18n.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "teacher/i18n/catalogue.h"

namespace {

TEST(Language, TheFirstSetVariableDecides) {
  struct Case {
    const char *language, *lcAll, *lcMessages, *lang;
    bool thai;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, nullptr, false},
      {nullptr, nullptr, nullptr, "th_TH.UTF-8", true},
      {nullptr, nullptr, nullptr, "en_US.UTF-8", false},
      {nullptr, nullptr, nullptr, "C", false},
      {"th", nullptr, nullptr, nullptr, true},
      {"th:en", "C.UTF-8", nullptr, "en_GB.UTF-8", true},
      {"en:th", nullptr, nullptr, "th_TH.UTF-8", false},
      {"", "", "", "th_TH.UTF-8", true},  // empty counts as not set
      {nullptr, "C.UTF-8", nullptr, "th_TH.UTF-8", false},
      {nullptr, nullptr, "th_TH", "en_US.UTF-8", true},
      {nullptr, "th_TH.TIS-620", nullptr, nullptr, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(teacher::AsksForThai(c.language, c.lcAll, c.lcMessages, c.lang), c.thai)
        << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
        << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
}

TEST(Catalogue, BothFormsGiveTheSameThai) {
  ASSERT_GT(teacher::TableSize(), 0);
  for (int i = 0; i < teacher::TableSize(); ++i) {
    const char* english = teacher::TableEnglish(i);
    const char* table = teacher::ThaiFromTable(english);
    const char* catalogue = teacher::ThaiFromCatalogue(english);
    EXPECT_NE(std::strcmp(table, english), 0) << english;
    EXPECT_STREQ(catalogue, table) << english;
  }
  EXPECT_STREQ(teacher::ThaiFromTable("no such message"), "no such message");
  EXPECT_STREQ(teacher::ThaiFromCatalogue("no such message"), "no such message");
}

// The printf conversions of a format, in order ("%d %s %%" gives "d s").
std::string Conversions(const char* format) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0123456789.*lhzjt", *p)) out += *p++;
    if (*p) out += *p;
    out += ' ';
    if (!*p) break;
  }
  return out;
}

TEST(Catalogue, EveryTranslationKeepsItsConversionsInOrder) {
  for (int i = 0; i < teacher::TableSize(); ++i) {
    const char* english = teacher::TableEnglish(i);
    EXPECT_EQ(Conversions(teacher::ThaiFromTable(english)), Conversions(english)) << english;
  }
}

// The string literals of every call of `call` ("Tr(") in a source text,
// their C escapes undone, adjacent literals joined.
std::vector<std::string> Literals(const std::string& text, const std::string& call) {
  std::vector<std::string> found;
  for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + 1)) {
    if (at > 0 && (std::isalnum(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_'))
      continue;
    size_t i = at + call.size();
    std::string literal;
    bool any = false;
    for (;;) {
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      if (i >= text.size() || text[i] != '"') break;
      any = true;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] != '\\') {
          literal += text[i];
          continue;
        }
        const char e = text[++i];
        if (e == 'n')
          literal += '\n';
        else if (e == 't')
          literal += '\t';
        else if (e == 'x') {
          literal += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
          i += 2;
        } else
          literal += e;
      }
      ++i;  // the closing quote
    }
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (any && i < text.size() && text[i] == ')') found.push_back(literal);
  }
  return found;
}

TEST(Catalogue, EveryMessageInTheCodeHasItsThai) {
  namespace fs = std::filesystem;
  const fs::path source = KHOSOB_SOURCE_DIR;
  int count = 0;
  for (const char* room : {"src", "tools"}) {
    for (const auto& entry : fs::recursive_directory_iterator(source / room)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream text;
      text << in.rdbuf();
      // Tr("...") translates; TeacherMessage("...") marks a message of a room
      // below the teacher's that the teacher's tools translate.
      std::vector<std::string> messages = Literals(text.str(), "Tr(");
      for (const std::string& marked : Literals(text.str(), "TeacherMessage("))
        messages.push_back(marked);
      for (const std::string& english : messages) {
        ++count;
        EXPECT_STRNE(teacher::ThaiFromTable(english.c_str()), english.c_str())
            << fs::relative(entry.path(), source).string() << ": no Thai in po/th.po for\n"
            << english;
      }
    }
  }
  EXPECT_GT(count, 0);
}

}  // namespace
