# UI tests: the windows driven by object name with scripted dialogs, no display needed.
find_package(Qt6 REQUIRED COMPONENTS Test)
add_executable(varnui_tests
  ui/DiffJsonTest.cpp
  ui/DiskWatcherTest.cpp
  ui/EditingFormsTest.cpp
  ui/EditorEndToEndTest.cpp
  ui/EditorLayoutTest.cpp
  ui/EditorTestKit.cpp
  ui/EntryReferencesTest.cpp
  ui/EditorTestKit.h
  ui/EditUndoTest.cpp
  ui/GameMarksTest.cpp
  ui/EndToEndTest.cpp
  ui/FileDocumentTest.cpp
  ui/ProjectWindowsKit.cpp
  ui/ProjectWindowsKit.h
  ui/QtUserInterfaceTest.cpp
  ui/ScriptedUserInterface.cpp
  ui/ScriptedUserInterface.h
  ui/ShellTestKit.cpp
  ui/ShellTestKit.h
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
  ui/main.cpp
  support/SampleFolder.cpp
  support/ScriptedHost.cpp
  support/TempDir.cpp
)
set_target_properties(varnui_tests PROPERTIES AUTOMOC ON)
target_link_libraries(varnui_tests PRIVATE varnui varncli Qt6::Test GTest::gtest)
target_include_directories(varnui_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_definitions(varnui_tests PRIVATE
  VARN_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
  VARN_SAMPLE="${PROJECT_SOURCE_DIR}/sample")
gtest_discover_tests(varnui_tests DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
