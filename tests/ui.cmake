# UI tests: the windows driven by object name with scripted dialogs, no display needed.
find_package(Qt6 REQUIRED COMPONENTS Test)
# What the UI tests and the guide's pictures share: the sample copied to a folder of its
# own, the main window with scripted dialogs, and the ways a user drives the windows.
add_library(varnui_testkit STATIC
  ui/EditorTestKit.cpp
  ui/EditorTestKit.h
  ui/ProjectWindowsKit.cpp
  ui/ProjectWindowsKit.h
  ui/ScriptedUserInterface.cpp
  ui/ScriptedUserInterface.h
  ui/ShellTestKit.cpp
  ui/ShellTestKit.h
  support/SampleFolder.cpp
  support/ScriptedHost.cpp
  support/TempDir.cpp
)
set_target_properties(varnui_testkit PROPERTIES AUTOMOC ON)
target_link_libraries(varnui_testkit PUBLIC varnui varncli Qt6::Test GTest::gtest)
target_include_directories(varnui_testkit PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(varnui_testkit PUBLIC
  VARN_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  VARN_SAMPLE="${PROJECT_SOURCE_DIR}/sample")

add_executable(varnui_tests
  ui/main.cpp
  ui/DiffJsonTest.cpp
  ui/DiskWatcherTest.cpp
  ui/EditingFormsTest.cpp
  ui/EditorEndToEndTest.cpp
  ui/EditorLayoutTest.cpp
  ui/EntryReferencesTest.cpp
  ui/EditUndoTest.cpp
  ui/GameMarksTest.cpp
  ui/EndToEndTest.cpp
  ui/FileDocumentTest.cpp
  ui/QtUserInterfaceTest.cpp
  ui/TextCodecTest.cpp
  ui/UndoTest.cpp
  ui/WindowSizesTest.cpp
  ui/ToolWindowsTest.cpp
  ui/frmCheckFilesExistTest.cpp
  ui/frmCompareWithGameTest.cpp
  ui/frmEditingEntriesAndFieldsTest.cpp
  ui/frmEditingNoStructureTest.cpp
  ui/frmGreatLibraryTest.cpp
  ui/frmMainTest.cpp
  ui/frmMassModifyTest.cpp
  ui/frmProjectPropertiesTest.cpp
  ui/frmProjectTest.cpp
  ui/frmTableTest.cpp
  ui/frmTreeGraphTest.cpp
  ui/frmRestoreBackupTest.cpp
  ui/frmReviewChangesTest.cpp
)
set_target_properties(varnui_tests PROPERTIES AUTOMOC ON)
target_link_libraries(varnui_tests PRIVATE varnui_testkit)
gtest_discover_tests(varnui_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")

# The guide's pictures (scripts/screenshots.sh runs it): not a test of its own, so ctest
# leaves it out.
add_executable(varned_screenshots ui/Screenshots.cpp ui/main.cpp)
target_link_libraries(varned_screenshots PRIVATE varnui_testkit)
