# The Windows programs, cross-compiled with mingw-w64 (cmake/mingw-w64.cmake).
# They link only Windows' own libraries and a static zlib for the PNG shots:
# each is one .exe with nothing else to install.
enable_language(RC)
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# The icon, drawn from the same SVG as the Linux menu's.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(IM_CONVERT NAMES convert-im6.q16 convert REQUIRED)
set(icon_dir ${CMAKE_BINARY_DIR}/icon)
set(icon ${icon_dir}/khosob.ico)
set(icon_pngs "")
set(icon_commands "")
foreach(size 16 24 32 48 64 256)
  list(APPEND icon_pngs ${icon_dir}/${size}.png)
  list(APPEND icon_commands COMMAND ${RSVG_CONVERT} --width=${size} --height=${size}
       --output=${icon_dir}/${size}.png ${CMAKE_SOURCE_DIR}/packaging/icons/khosob.svg)
endforeach()
add_custom_command(OUTPUT ${icon}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  ${icon_commands}
  COMMAND ${IM_CONVERT} ${icon_pngs} ${icon}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/icons/khosob.svg
  COMMENT "Drawing the icon khosob.ico"
  VERBATIM)
add_custom_target(windows-icon DEPENDS ${icon})

# A program: its sources, the binary standard streams and its resources
# (the manifest with the UTF-8 code page, the icon, the version).
function(khosob_windows_program target description)
  set(MANIFEST ${CMAKE_SOURCE_DIR}/packaging/windows/khosob.manifest)
  set(ICON ${icon})
  set(DESCRIPTION ${description})
  set(PROGRAM ${target})
  set(V1 ${PROJECT_VERSION_MAJOR})
  set(V2 ${PROJECT_VERSION_MINOR})
  set(V3 ${PROJECT_VERSION_PATCH})
  set(rc ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/khosob.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${icon};${MANIFEST}")
  add_executable(${target} ${ARGN} ${CMAKE_SOURCE_DIR}/src/platform/binary_streams_win32.cpp ${rc})
  add_dependencies(${target} windows-icon)
endfunction()

# zlib's static library, by its full name: its import library would make
# the program need zlib1.dll beside it.
find_library(ZLIB_STATIC libz.a REQUIRED)
find_path(ZLIB_INCLUDE zlib.h REQUIRED)
khosob_library(kh_picture src/picture ${ZLIB_STATIC})
target_include_directories(kh_picture PRIVATE ${ZLIB_INCLUDE})
khosob_library(kh_headless src/hosts/headless kh_platform kh_screen kh_picture)

khosob_windows_program(khosob-headless "khosob in virtual time, driven by a key script"
                       apps/khosob_headless.cpp)
target_link_libraries(khosob-headless kh_shell kh_headless)

# khosob.exe: the window host, and what it shares with the other window
# hosts (the picture, the tone schedule) and the page (the key mapping).
khosob_library(kh_host_common src/hosts/common kh_platform)
add_library(kh_win32 STATIC ${CMAKE_SOURCE_DIR}/src/hosts/win32/win32_host.cpp
            ${CMAKE_SOURCE_DIR}/src/hosts/win32/win32_speaker.cpp
            ${CMAKE_SOURCE_DIR}/src/hosts/win32/win32_keys.cpp
            ${CMAKE_SOURCE_DIR}/src/hosts/win32/win32_start.cpp
            ${CMAKE_SOURCE_DIR}/src/hosts/web/web_keys.cpp)
target_include_directories(kh_win32 PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(kh_win32 PUBLIC kh_platform kh_host_common winmm shell32)
khosob_windows_program(khosob "khosob: a multiple-choice test at the keyboard" apps/khosob_win32.cpp)
target_link_libraries(khosob kh_shell kh_win32)
# A window program: no console opens beside it.
set_target_properties(khosob PROPERTIES WIN32_EXECUTABLE ON)

# The unit tests that need no POSIX system, as .exe files run under wine
# (tests/windows/unit.sh), and those of the Windows forms themselves
# (tests/unit/platform_win32). GoogleTest is built from Debian's sources.
# The other folders stay Linux-only, for what they need:
#   classroom, faults, fileselect  the user id and permission bits (geteuid, chmod)
#   platform_services, shell       mkdtemp, and pipes by mkfifo
#   testengine                     setenv and unsetenv
#   fuzz_regressions               fork and wait
#   headless                       libpng, to read the shots back
#   sdl_keys                       SDL
#   tst                            open_memstream
#   web_host                       the teacher's library with libthai and libcsv
set(windows_unit_tests platform_graph testfile text thai_glyphs tunes widgets host_keys
    platform_win32)
if(KHOSOB_BUILD_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(name ${windows_unit_tests})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/unit/${name}/*.cpp)
    add_executable(${name}_tests ${sources} ${CMAKE_SOURCE_DIR}/src/platform/binary_streams_win32.cpp)
    target_link_libraries(${name}_tests kh_shell kh_headless kh_win32 gtest gtest_main)
    target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
    target_compile_definitions(${name}_tests PRIVATE
      KHOSOB_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KHOSOB_BUILD_DIR="${CMAKE_BINARY_DIR}")
  endforeach()
endif()

# khosob-tst.exe: the teacher's library with Windows' own Thai word breaks
# (Uniscribe), the project's own CSV reader, and its command line.
file(GLOB teacher_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/teacher/*.cpp
     ${CMAKE_SOURCE_DIR}/src/teacher/report/*.cpp)
list(FILTER teacher_sources EXCLUDE REGEX "_(libthai|libcsv|posix|portable)\\.cpp$")
add_library(kh_teacher STATIC ${teacher_sources})
target_include_directories(kh_teacher PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(kh_teacher PUBLIC kh_shell kh_headless kh_paper usp10)
file(GLOB tst_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/tst/*.cpp)
list(FILTER tst_sources EXCLUDE REGEX "_posix\\.cpp$")
# No PostgreSQL here: the district's verbs say so.
list(APPEND tst_sources ${CMAKE_SOURCE_DIR}/tools/district/district_absent.cpp)
# print and scan need Pango, Cairo and libjpeg: paper_win32.cpp says so.
list(FILTER tst_sources EXCLUDE REGEX "/paper\\.cpp$")
khosob_windows_program(khosob-tst "khosob-tst: the teacher's tool for test files and results"
                       ${tst_sources})
target_include_directories(khosob-tst PRIVATE ${CMAKE_SOURCE_DIR}/tools/tst)
# shell32: the wide command line's words (CommandLineToArgvW).
target_link_libraries(khosob-tst kh_teacher shell32)

# khosob-vud.exe: question and title pictures from PNG, read through the
# Windows Imaging Component.
file(GLOB vud_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/vud/*.cpp)
list(FILTER vud_sources EXCLUDE REGEX "_posix\\.cpp$")
khosob_windows_program(khosob-vud "khosob-vud: question and title pictures from PNG"
                       ${vud_sources})
target_link_libraries(khosob-vud kh_shell kh_headless windowscodecs ole32)

# khosob-lab.exe: the lab server, the same code as on Linux (cmake/lab.cmake)
# over Winsock; a console program, so that its addresses, PIN and log show.
include(${CMAKE_SOURCE_DIR}/cmake/lab.cmake)
khosob_windows_program(khosob-lab "khosob-lab: the server of a computer lab"
                       ${CMAKE_SOURCE_DIR}/tools/lab/main.cpp)
target_link_libraries(khosob-lab kh_lab)
