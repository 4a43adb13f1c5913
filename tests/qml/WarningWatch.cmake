# Runs a QML test file whose product components warn and fails unless the
# run failed for it, naming every product file that warned and no file of
# the tests: the watch over the product's QML warnings still sees them all,
# from the loading of the file on.
#   cmake -DTEST_EXE=... -DTEST_INPUT=... -DEXPECTED="a.qml;b.qml" -P WarningWatch.cmake
execute_process(
    COMMAND "${TEST_EXE}" -input "${TEST_INPUT}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "the run passed although product files warned:\n${output}")
endif()
foreach(expected IN LISTS EXPECTED)
    if(NOT output MATCHES " x qrc:/qt/qml/PAVOCameraManager/[^\n]*${expected}:")
        message(FATAL_ERROR "no warning of ${expected} in the list:\n${output}")
    endif()
endforeach()
if(output MATCHES " x file:")
    message(FATAL_ERROR "a file of the tests is in the list:\n${output}")
endif()
