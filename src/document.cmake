# The documents of a project's files and the commands that change them: Qt's undo framework
# over the core, with no window. The fuzz build links it too.
find_package(Qt6 REQUIRED COMPONENTS Gui)

add_library(varndocument STATIC
  document/ChangeEntriesBatch.cpp
  document/ChangeEntriesBatch.h
  document/ChangeFieldValues.cpp
  document/ChangeFieldValues.h
  document/ChangeText.cpp
  document/ChangeText.h
  document/DocumentCommand.cpp
  document/DocumentCommand.h
  document/DocumentManager.cpp
  document/DocumentManager.h
  document/EntriesRecorder.cpp
  document/EntriesRecorder.h
  document/FileDocument.cpp
  document/FileDocument.h
  document/InsertEntries.cpp
  document/InsertEntries.h
  document/MoveEntries.cpp
  document/MoveEntries.h
  document/ReorderEntries.cpp
  document/ReorderEntries.h
  document/RemoveEntries.cpp
  document/RemoveEntries.h
  document/RenameEntries.cpp
  document/RenameEntries.h
  document/RewriteTextFile.cpp
  document/RewriteTextFile.h
)
set_target_properties(varndocument PROPERTIES AUTOMOC ON)
target_include_directories(varndocument PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(varndocument PUBLIC varncore Qt6::Gui)
target_compile_definitions(varndocument PUBLIC QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_FOREACH)
