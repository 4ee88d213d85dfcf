# The Qt user interface: every window of the editor, over the core.
find_package(Qt6 REQUIRED COMPONENTS Widgets)

file(GLOB VARNUI_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/shell/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/projectwin/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/editor/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/massmodify/*.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/greatlibrary/ui/*.cpp)
# Headers are listed too so that AUTOMOC finds every Q_OBJECT class.
file(GLOB VARNUI_HEADERS CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/shell/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/projectwin/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/editor/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/massmodify/*.h
  ${CMAKE_CURRENT_SOURCE_DIR}/greatlibrary/ui/*.h)

add_library(varnui STATIC ${VARNUI_SOURCES} ${VARNUI_HEADERS})
set_target_properties(varnui PROPERTIES AUTOMOC ON)
target_include_directories(varnui PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(varnui PUBLIC varncore Qt6::Widgets)
target_compile_definitions(varnui PUBLIC QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_FOREACH)

# The version label of the status bar, fixed when the program is built.
string(TIMESTAMP VARN_RELEASE_DATE "%Y-%m-%d" UTC)
target_compile_definitions(varnui PRIVATE
  VARN_VERSION="${PROJECT_VERSION}" VARN_RELEASE_DATE="${VARN_RELEASE_DATE}")
