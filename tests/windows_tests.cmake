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
target_link_libraries(windows_program_tests PRIVATE test_support nlohmann_json::nlohmann_json
                      GTest::gtest_main)

# Wine keeps its state in the build tree and stays quiet.
set(TERVOX_TEST_ENVIRONMENT "WINEDEBUG=-all;WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix")

add_test(NAME WindowsUnitTests COMMAND unit_tests)
set_tests_properties(WindowsUnitTests PROPERTIES ENVIRONMENT "${TERVOX_TEST_ENVIRONMENT}")
# End to end as an unprivileged user: a read-only report must stay read-only.
add_test(NAME WindowsProgramTests
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/run_unprivileged.sh
                 ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:windows_program_tests>
                 $<TARGET_FILE:tervox> $<TARGET_FILE:tervox-check> ${PROJECT_SOURCE_DIR}/examples)
# Wine takes a process's code page from its locale, and writes file names in
# the locale's character set: the locales the tests run in are made here,
# in the build tree (LOCPATH), from the machine's locale sources.
set(TERVOX_LOCALES ${CMAKE_BINARY_DIR}/locale)
add_test(NAME WindowsLocales
         COMMAND sh -c "mkdir -p '${TERVOX_LOCALES}' && for locale in en_US ja_JP fr_FR; do \
                 localedef -i $locale -f UTF-8 '${TERVOX_LOCALES}'/$locale.UTF-8 || exit 1; done")
set_tests_properties(WindowsLocales PROPERTIES FIXTURES_SETUP locales)

# Folders named outside the ANSI code page, under the two code pages that
# cannot write them.
add_executable(windows_names_tests windows_names_test.cpp)
target_link_libraries(windows_names_tests PRIVATE test_support GTest::gtest_main)
foreach(code_page 1252 932)
    if(code_page EQUAL 1252)
        set(language en_US.UTF-8)
    else()
        set(language ja_JP.UTF-8)
    endif()
    add_test(NAME WindowsNamesCodePage${code_page}
             COMMAND windows_names_tests --gtest_filter=CodePage${code_page}.*)
    set_tests_properties(WindowsNamesCodePage${code_page} PROPERTIES
        FIXTURES_REQUIRED locales
        ENVIRONMENT "${TERVOX_TEST_ENVIRONMENT};LOCPATH=${TERVOX_LOCALES};LC_ALL=${language}")
endforeach()

# tervox.exe on a console: control-C from the terminal, and the console's
# text (a terminal from `script`, a Wine console on it); tervox-check.exe's
# Japanese there.
add_executable(windows_console_launcher windows_console_launcher.cpp)
add_test(NAME WindowsConsole
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/windows_console_test.sh
                 $<TARGET_FILE:tervox> $<TARGET_FILE:windows_console_launcher>
                 ${PROJECT_SOURCE_DIR}/examples $<TARGET_FILE:tervox-check>)
set_tests_properties(WindowsConsole PROPERTIES
    FIXTURES_REQUIRED locales
    ENVIRONMENT "${TERVOX_TEST_ENVIRONMENT};LOCPATH=${TERVOX_LOCALES}")

add_subdirectory(fuzz)
