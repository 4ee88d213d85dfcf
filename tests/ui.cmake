# UI tests: the windows driven by object name with scripted dialogs, no display needed.
find_package(Qt6 REQUIRED COMPONENTS Test)
file(GLOB UI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.cpp)
add_executable(varnui_tests ${UI_TEST_SOURCES}
  ${CMAKE_CURRENT_SOURCE_DIR}/support/TempDir.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/SampleFolder.cpp)
set_target_properties(varnui_tests PROPERTIES AUTOMOC ON)
target_link_libraries(varnui_tests PRIVATE varnui Qt6::Test GTest::gtest)
target_include_directories(varnui_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(varnui_tests PRIVATE
  VARN_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  VARN_SAMPLE="${PROJECT_SOURCE_DIR}/sample")
gtest_discover_tests(varnui_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
