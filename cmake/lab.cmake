# khosob-lab, the lab server, for the native and the Windows build alike:
# its HTTP side is Boost.Beast on Boost.Asio, header-only (Debian's
# libboost-dev), so that one code serves on both. What needs no library is
# a library of its own, fuzzed and tested alone: the reading of requests
# (lab_request.cpp) and of queries (lab_query.cpp), the check of the names
# the server is asked by (lab_origin.cpp), the log's queue (lab_log.cpp).
set(lab_dir ${CMAKE_SOURCE_DIR}/tools/lab)
add_library(kh_lab_request STATIC ${lab_dir}/lab_request.cpp ${lab_dir}/lab_guard.cpp
            ${lab_dir}/lab_text.cpp ${lab_dir}/lab_origin.cpp ${lab_dir}/lab_query.cpp
            ${lab_dir}/lab_log.cpp)
target_include_directories(kh_lab_request PUBLIC ${lab_dir})
find_package(Threads REQUIRED)
target_link_libraries(kh_lab_request PUBLIC kh_classroom Threads::Threads)

# What the server needs of the system, one file per system.
if(WIN32)
  set(lab_system ${lab_dir}/lab_system_win32.cpp)
else()
  set(lab_system ${lab_dir}/lab_system_posix.cpp)
endif()
# --forward sends each record to a district's database: it needs libpq
# (kh_district, tools/CMakeLists.txt), which only the native build has;
# without it --forward is refused. The reading of the URL is plain C++ for
# every build.
set(district_dir ${CMAKE_SOURCE_DIR}/tools/district)
if(NOT TARGET kh_district_core)
  add_library(kh_district_core STATIC ${district_dir}/district_url.cpp
              ${district_dir}/district_rows.cpp ${district_dir}/district_options.cpp)
  target_include_directories(kh_district_core PUBLIC ${district_dir})
  target_link_libraries(kh_district_core PUBLIC kh_teacher)
endif()
if(TARGET kh_district)
  set(lab_forward ${lab_dir}/lab_forward.cpp)
else()
  set(lab_forward ${lab_dir}/lab_forward_none.cpp)
endif()
add_library(kh_lab STATIC ${lab_dir}/lab_command.cpp ${lab_dir}/lab_server.cpp
            ${lab_dir}/lab_http.cpp ${lab_dir}/lab_folder.cpp
            ${lab_dir}/lab_board.cpp ${lab_dir}/lab_pages.cpp ${lab_dir}/lab_report.cpp
            ${lab_dir}/lab_hold.cpp ${lab_dir}/lab_attempts.cpp
            ${lab_system} ${lab_forward})
find_package(Threads REQUIRED)
target_link_libraries(kh_lab PUBLIC kh_lab_request kh_teacher kh_district_core Threads::Threads)
if(TARGET kh_district)
  target_link_libraries(kh_lab PUBLIC kh_district)
endif()
# Asio's own error handling: no exceptions thrown where a code is asked for.
target_compile_definitions(kh_lab PRIVATE BOOST_ASIO_NO_DEPRECATED)
if(WIN32)
  # Debian's Boost headers are the same for every target, but the cross
  # compiler must not see the rest of /usr/include: a folder that holds only
  # them.
  find_path(BOOST_HEADERS boost/beast.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(boost_only ${CMAKE_BINARY_DIR}/boost-headers)
  file(MAKE_DIRECTORY ${boost_only})
  file(CREATE_LINK ${BOOST_HEADERS}/boost ${boost_only}/boost SYMBOLIC)
  target_include_directories(kh_lab SYSTEM PRIVATE ${boost_only})
  target_link_libraries(kh_lab PUBLIC iphlpapi ws2_32 mswsock)
else()
  find_package(Boost 1.74 REQUIRED)
  target_link_libraries(kh_lab PRIVATE Boost::headers)
endif()
