// The reasons this room gives are English; the teacher's tools and page
// show them in the teacher's language (teacher::Tr). The mark lets the
// catalogue's check find them.
#pragma once

namespace paper {

constexpr const char* TeacherMessage(const char* english) {
  return english;
}

}  // namespace paper
