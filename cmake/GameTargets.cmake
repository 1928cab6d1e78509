# game_library(<target> <folder> [DEPS ...] [STATIC_ALWAYS])
# Every .cpp below <folder> (relative to the source root) builds into <target>.
# A folder with no sources yet gives an interface target (or, with STATIC_ALWAYS, a static library
# built from an empty file), so dependants link either way.
function(game_library target folder)
  cmake_parse_arguments(ARG "STATIC_ALWAYS" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources AND ARG_STATIC_ALWAYS)
    set(empty ${CMAKE_BINARY_DIR}/empty/${target}.cpp)
    # Written only when its text changes, so a configure leaves the object up to date.
    file(CONFIGURE OUTPUT ${empty} CONTENT "// ${folder} has no sources yet\n")
    set(sources ${empty})
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# game_tests(<target> <folder> [DEPS ...])
# Every .cpp below tests/<folder> builds into one GoogleTest executable registered with CTest.
function(game_tests target folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    GAME_SOURCE_DIR="${CMAKE_SOURCE_DIR}" GAME_ASSETS_DIR="${CMAKE_SOURCE_DIR}/assets")
  # Tests never reach the network: the game's time check is off unless a test turns it on with a
  # canned transport.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTIES ENVIRONMENT "ARENA_TIME_SOURCE=")
endfunction()

# game_bench(<target> <source...> DEPS ...)
function(game_bench target)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/bench/common/AllocationCounter.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
