# Run by ctest (through the include file of cfg_add_gtest_suites): lists the suites of one test program and
# declares a test per suite. The list is kept beside the program and made again only when the program is
# newer. A program that cannot list its tests becomes one failing test, so the fault shows in the run.
if(NOT EXISTS "${cfg_suites_exe}")
  add_test("${cfg_suites_prefix}NOT_BUILT" "${cfg_suites_exe}")
  return()
endif()
if(NOT EXISTS "${cfg_suites_out}" OR "${cfg_suites_exe}" IS_NEWER_THAN "${cfg_suites_out}")
  set(env_args)
  foreach(e ${cfg_suites_env})
    list(APPEND env_args "${e}")
  endforeach()
  execute_process(COMMAND "${cfg_suites_cmake}" -E env ${env_args} "${cfg_suites_exe}" --gtest_list_tests
                  WORKING_DIRECTORY "${cfg_suites_workdir}" TIMEOUT 120
                  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_err RESULT_VARIABLE rc)
  set(script "")
  if(NOT rc EQUAL 0)
    string(APPEND script "add_test([==[${cfg_suites_prefix}LIST_TESTS]==] [==[${cfg_suites_exe}]==] --gtest_list_tests)\n")
    string(APPEND script "set_tests_properties([==[${cfg_suites_prefix}LIST_TESTS]==] PROPERTIES ENVIRONMENT [==[${cfg_suites_env}]==])\n")
  else()
    string(REPLACE ";" "\\;" listing "${listing}")
    string(REPLACE "\n" ";" lines "${listing}")
    set(suite "")
    set(count 0)
    set(suites)
    foreach(line IN LISTS lines)
      # A suite line starts in the first column and ends with a dot, before gtest's "  # TypeParam = ..."
      # remark; its cases follow, indented.
      string(REGEX REPLACE "  +#.*$" "" line "${line}")
      if(line MATCHES "^([^ \t].*)\\.$")
        set(suite "${CMAKE_MATCH_1}")
        list(APPEND suites "${suite}")
        set(cases_${suite} 0)
      elseif(line MATCHES "^  [^ ]" AND NOT suite STREQUAL "")
        math(EXPR cases_${suite} "${cases_${suite}} + 1")
      endif()
    endforeach()
    foreach(suite IN LISTS suites)
      set(name "${cfg_suites_prefix}${suite}")
      string(APPEND script "add_test([==[${name}]==] [==[${cfg_suites_exe}]==] [==[--gtest_filter=${suite}.*]==])\n")
      # A suite whose every case skipped itself (the test entry then exits with 77) counts as skipped; a failing
      # suite never does. The case count orders the long ones first.
      string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${cfg_suites_env}]==] "
                           "WORKING_DIRECTORY [==[${cfg_suites_workdir}]==] COST ${cases_${suite}} "
                           "SKIP_RETURN_CODE 77)\n")
      # Suites that start an Xvfb of their own (named ...X11) never run beside another: two xvfb-run -a
      # started at once can pick the same display, and one of them fails.
      if(suite MATCHES "X11$")
        string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES RESOURCE_LOCK xvfb)\n")
      endif()
      if(suite MATCHES "^DISABLED_")
        string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n")
      endif()
    endforeach()
    if(suites STREQUAL "")
      string(APPEND script "add_test([==[${cfg_suites_prefix}NO_SUITES]==] [==[${cfg_suites_exe}]==] --gtest_list_tests)\n")
      string(APPEND script "set_tests_properties([==[${cfg_suites_prefix}NO_SUITES]==] PROPERTIES WILL_FAIL TRUE)\n")
    endif()
  endif()
  file(WRITE "${cfg_suites_out}" "${script}")
  include("${cfg_suites_out}")
  # A failed listing is not kept: the next run lists again.
  if(NOT rc EQUAL 0)
    file(REMOVE "${cfg_suites_out}")
  endif()
else()
  include("${cfg_suites_out}")
endif()
