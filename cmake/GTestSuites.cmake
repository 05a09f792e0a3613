# cfg_add_gtest_suites(<target> PREFIX <prefix> [ENVIRONMENT <var=value>...])
# One CTest test per gtest suite of <target>: <prefix><Suite> runs the program with --gtest_filter=<Suite>.*,
# so the cases of a suite share one process and the start-up cost (sanitizers, the application object) is
# paid once per suite, not per case. Typed and parameterised suites (Prefix/Suite, Suite/0) are suites of
# their own. The suites are listed when ctest runs (--gtest_list_tests, again only after the program was
# rebuilt), not at build time, so a build does not start every sanitized program once.
function(cfg_add_gtest_suites target)
  cmake_parse_arguments(arg "" "PREFIX" "ENVIRONMENT" ${ARGN})
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake")
  set(tests_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT
"set(cfg_suites_exe [==[$<TARGET_FILE:${target}>]==])
set(cfg_suites_prefix [==[${arg_PREFIX}]==])
set(cfg_suites_env [==[${arg_ENVIRONMENT}]==])
set(cfg_suites_out [==[${tests_file}]==])
set(cfg_suites_cmake [==[${CMAKE_COMMAND}]==])
set(cfg_suites_workdir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
include([==[${CMAKE_SOURCE_DIR}/cmake/GTestSuitesList.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
