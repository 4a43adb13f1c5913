# Runs one QML test file with HOME and the XDG folders pointed into a fresh
# folder and fails when the run left anything there: the tests keep their
# caches and settings in a temporary home of their own.
#   cmake -DTEST_EXE=... -DTEST_INPUT=... -DWORK_DIR=... -P HomeUntouched.cmake
set(home "${WORK_DIR}/home")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${home}")
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env
            "HOME=${home}" "XDG_CACHE_HOME=${home}/.cache" "XDG_CONFIG_HOME=${home}/.config"
            "XDG_DATA_HOME=${home}/.local/share"
            "${TEST_EXE}" -input "${TEST_INPUT}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TEST_INPUT} failed (${result})")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE "${home}" "${home}/*")
file(REMOVE_RECURSE "${WORK_DIR}")
if(left)
    list(JOIN left "\n  " shown)
    message(FATAL_ERROR "the QML tests wrote into the caller's home:\n  ${shown}")
endif()
