# The Windows programs, cross-compiled with mingw-w64 (cmake/mingw-w64.cmake).
# They link only Windows' own libraries and a static zlib for the PNG shots.

# Every file and standard stream in binary mode: the C run time's text mode
# would turn each line end written into CR CR LF.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
set(binary_streams ${CMAKE_SOURCE_DIR}/src/platform/binary_streams_win32.cpp)

find_package(ZLIB REQUIRED)
khosob_library(kh_headless src/hosts/headless kh_platform kh_screen ZLIB::ZLIB)

add_executable(khosob-headless apps/khosob_headless.cpp ${binary_streams})
target_link_libraries(khosob-headless kh_shell kh_headless)
