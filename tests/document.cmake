# The documents of a project's files, their commands and undo stacks, without windows.
add_executable(varndocument_tests
  document/DocumentManagerTest.cpp
  support/ScriptedHost.cpp
  support/TempDir.cpp
)
target_link_libraries(varndocument_tests PRIVATE varndocument GTest::gtest GTest::gtest_main)
target_include_directories(varndocument_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(varndocument_tests PRIVATE VARN_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
gtest_discover_tests(varndocument_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
