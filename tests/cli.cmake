# The command-line program run as a user runs it: exit codes and output on the sample.
add_test(NAME cli.help COMMAND varned-cli --help)
add_test(NAME cli.version COMMAND varned-cli --version)
set_tests_properties(cli.version PROPERTIES PASS_REGULAR_EXPRESSION "^varned-cli ${PROJECT_VERSION}\n$")
add_test(NAME cli.no_arguments COMMAND varned-cli)
set_tests_properties(cli.no_arguments PROPERTIES WILL_FAIL TRUE)
add_test(NAME cli.check_sample COMMAND varned-cli check projects/demo.vep
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/sample)
set_tests_properties(cli.check_sample PROPERTIES PASS_REGULAR_EXPRESSION "^No problems found\\.\n$")
add_test(NAME cli.article_sample COMMAND varned-cli article projects/demo.vep LIB_LORE_FIRE
         WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/sample)

# Tests that run the command-line program itself, as a separate process.
add_executable(varncli_tests
  cli/ExportKillTest.cpp
  support/TempDir.cpp
)
target_link_libraries(varncli_tests PRIVATE GTest::gtest GTest::gtest_main)
target_include_directories(varncli_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(varncli_tests PRIVATE VARN_CLI="$<TARGET_FILE:varned-cli>")
add_dependencies(varncli_tests varned-cli)
gtest_discover_tests(varncli_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 900)
