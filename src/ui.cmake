# The Qt user interface: every window of the editor, over the core. Headers are listed
# too so that AUTOMOC finds every Q_OBJECT class.
find_package(Qt6 REQUIRED COMPONENTS Widgets Svg)

add_library(varnui STATIC
  editor/EditorWindowFactories.cpp
  editor/EditorLayout.cpp
  editor/EditorLayout.h
  editor/FieldControls.cpp
  editor/FieldControls.h
  editor/EditorWindowFactories.h
  editor/frmEditingNoStructure.cpp
  editor/frmEditingEntriesAndFields.cpp
  editor/frmEditingEntriesAndFieldsGame.cpp
  editor/frmEditingEntriesAndFields.h
  editor/frmEditingNoStructure.h
  greatlibrarywin/GreatLibraryWindowFactories.cpp
  greatlibrarywin/GreatLibraryWindowFactories.h
  greatlibrarywin/frmGreatLibrary.cpp
  greatlibrarywin/frmGreatLibrary.h
  massmodify/MassModifyFactories.cpp
  massmodify/MassModifyFactories.h
  massmodify/frmMassModify.cpp
  massmodify/frmMassModify.h
  projectwin/ProjectWindowFactories.cpp
  projectwin/ProjectWindowFactories.h
  projectwin/frmCheckFilesExist.cpp
  projectwin/frmCheckFilesExist.h
  projectwin/frmProject.cpp
  projectwin/frmProject.h
  projectwin/frmProjectProperties.cpp
  projectwin/frmProjectProperties.h
  projectwin/frmRestoreBackup.cpp
  projectwin/frmRestoreBackup.h
  projectwin/frmReviewChanges.cpp
  projectwin/frmReviewChanges.h
  shell/DiskWatcher.cpp
  shell/DiskWatcher.h
  shell/EditingForms.cpp
  shell/EditingForms.h
  shell/QtUserInterface.cpp
  shell/QtUserInterface.h
  shell/RecentProjects.cpp
  shell/RecentProjects.h
  shell/StartPage.cpp
  shell/StartPage.h
  shell/WindowFactories.h
  shell/frmMain.cpp
  shell/frmMain.h
  tablewin/TableModel.cpp
  tablewin/TableModel.h
  tablewin/TableWindowFactories.cpp
  tablewin/TableWindowFactories.h
  tablewin/frmTable.cpp
  tablewin/frmTable.h
  toolwin/FitColumns.h
  toolwin/ToolWindowFactories.cpp
  toolwin/frmCompareWithGame.cpp
  toolwin/frmCompareWithGame.h
  toolwin/ToolWindowFactories.h
  toolwin/frmFindInProject.cpp
  toolwin/frmFindInProject.h
  toolwin/frmProblems.cpp
  toolwin/frmProblems.h
  treegraph/TreeGraphFactories.cpp
  treegraph/TreeGraphFactories.h
  treegraph/TreeGraphItem.cpp
  treegraph/TreeGraphItem.h
  treegraph/frmTreeGraph.cpp
  treegraph/frmTreeGraph.h
  widgets/ChildWindow.cpp
  widgets/ChildWindow.h
  widgets/ComparisonTree.cpp
  widgets/ComparisonTree.h
  widgets/CodePageGuard.cpp
  widgets/CodePageGuard.h
  widgets/DesignedControls.cpp
  widgets/DesignedControls.h
  widgets/EditingForm.h
  widgets/EditingWindow.cpp
  widgets/EditingWindow.h
  widgets/EntryEditorCommands.h
  widgets/Latin.h
  widgets/ListView.cpp
  widgets/ListView.h
  widgets/ReadForViews.cpp
  widgets/ReadForViews.h
  widgets/ResizeMargins.cpp
  widgets/ResizeMargins.h
  widgets/TextCodec.cpp
  widgets/TextCodec.h
  widgets/Twips.cpp
  widgets/Twips.h
  widgets/UserInterface.cpp
  widgets/UserInterface.h
  widgets/WindowHost.h
  widgets/WindowSizes.cpp
  widgets/WindowSizes.h
  windows/StandardWindows.cpp
  windows/StandardWindows.h
)
set_target_properties(varnui PROPERTIES AUTOMOC ON)
target_include_directories(varnui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(varnui PUBLIC varndocument varncore Qt6::Widgets Qt6::Svg)
target_compile_definitions(varnui PUBLIC QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_FOREACH)

# The version label of the status bar, fixed when the program is built.
string(TIMESTAMP VARN_RELEASE_DATE "%Y-%m-%d" UTC)
target_link_libraries(varnui PRIVATE varnversion)
target_compile_definitions(varnui PRIVATE VARN_RELEASE_DATE="${VARN_RELEASE_DATE}")
