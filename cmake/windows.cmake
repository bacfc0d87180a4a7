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
khosob_library(kh_headless src/hosts/headless kh_platform kh_screen ${ZLIB_STATIC})
target_include_directories(kh_headless PRIVATE ${ZLIB_INCLUDE})

khosob_windows_program(khosob-headless "khosob in virtual time, driven by a key script"
                       apps/khosob_headless.cpp)
target_link_libraries(khosob-headless kh_shell kh_headless)

# khosob.exe: the window host, and what it shares with the other window
# hosts (the picture, the tone schedule) and the page (the key mapping).
khosob_library(kh_host_common src/hosts/common kh_platform)
add_library(kh_win32 STATIC ${CMAKE_SOURCE_DIR}/src/hosts/win32/win32_host.cpp
            ${CMAKE_SOURCE_DIR}/src/hosts/win32/win32_speaker.cpp
            ${CMAKE_SOURCE_DIR}/src/hosts/win32/win32_keys.cpp
            ${CMAKE_SOURCE_DIR}/src/hosts/web/web_keys.cpp)
target_include_directories(kh_win32 PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(kh_win32 PUBLIC kh_platform kh_host_common winmm)
khosob_windows_program(khosob "khosob: a multiple-choice test at the keyboard" apps/khosob_win32.cpp)
target_link_libraries(khosob kh_shell kh_win32)
# A window program: no console opens beside it.
set_target_properties(khosob PROPERTIES WIN32_EXECUTABLE ON)
