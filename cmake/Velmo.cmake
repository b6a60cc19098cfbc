# Shared build helpers.

set(VELMO_WARNINGS -Wall -Wextra -Wpedantic -Wno-deprecated-declarations)

# Autogen only rescans the files it saw last time, so a header or form added to
# an existing build folder would get no moc/uic output. When the globbed file
# list changes (which re-runs CMake), drop the autogen stamp so it runs again.
function(velmo_rerun_autogen_on_new_files target sources)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
  string(JOIN "\n" content ${sources})
  set(old "")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE ${list_file} "${content}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
  endif()
endfunction()

# The headers a library shows to whoever links it: its own folder, by bare
# name ("FileSystem.h") or by folder ("platform/FileSystem.h"). The second form
# goes through a folder of the build holding one link to the source folder, so
# that it does not open the whole source tree: a layer sees the headers of the
# libraries it links and no others, and an upward include does not build.
function(velmo_public_headers target scope)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${CMAKE_CURRENT_SOURCE_DIR} ${root})
endfunction()

# velmo_library(<target> [DEPS ...] [PRIVATE_DEPS ...] [EXTRA_DIRS ...])
# One library per layout folder. Sources are picked up from the folder (not its
# sub-folders, which get their own call), so adding a class needs no edit here.
# DEPS are the libraries below it that its headers use (passed on to whoever
# links it); PRIVATE_DEPS are only linked, their headers stay hidden above.
function(velmo_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXTRA_DIRS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_EXTRA_DIRS})
  set(sources)
  foreach(d IN LISTS dirs)
    file(GLOB found CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c ${d}/*.h ${d}/*.ui)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.(cpp|c)$")
  if(cpp)
    add_library(${target} STATIC ${sources})
    target_compile_options(${target} PRIVATE ${VELMO_WARNINGS})
    velmo_public_headers(${target} PUBLIC)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS "${dirs}")
    velmo_rerun_autogen_on_new_files(${target} "${sources}")
  else()
    add_library(${target} INTERFACE)
    velmo_public_headers(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# Every library of the program, top layer first, for executables.
set(VELMO_ALL_LIBS velmo_shell velmo_mainwindow velmo_widgets velmo_resources velmo_engine velmo_chinese velmo_platform)
