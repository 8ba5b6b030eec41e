# SPDX-License-Identifier: MIT
# The tests that run on Windows: the libraries' portable unit tests, the
# fuzz corpus replays, and tervox.exe end to end. Under a cross build each
# runs through Wine (CMAKE_CROSSCOMPILING_EMULATOR).
add_executable(unit_tests
    diagnostics_test.cpp
    field_reader_test.cpp
    field_sample_test.cpp
    field_writer_test.cpp
    hydrostatics_test.cpp
    report_layouts_test.cpp)
target_link_libraries(unit_tests PRIVATE hydro recio recio_platform test_support GTest::gtest_main)

add_executable(windows_program_tests windows_program_test.cpp)
target_link_libraries(windows_program_tests PRIVATE test_support GTest::gtest_main)

# Wine keeps its state in the build tree and stays quiet.
set(TERVOX_TEST_ENVIRONMENT "WINEDEBUG=-all;WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")

add_test(NAME WindowsUnitTests COMMAND unit_tests)
set_tests_properties(WindowsUnitTests PROPERTIES ENVIRONMENT "${TERVOX_TEST_ENVIRONMENT}")
# End to end as an unprivileged user: a read-only report must stay read-only.
add_test(NAME WindowsProgramTests
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/run_unprivileged.sh
                 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:windows_program_tests>
                 $<TARGET_FILE:tervox> ${PROJECT_SOURCE_DIR}/examples)
add_subdirectory(fuzz)
