# Shared build helpers.

set(VELMO_WARNINGS -Wall -Wextra -Wpedantic -Wno-deprecated-declarations)

# gold links the some 160 programs and libraries in a third of the time the
# default linker takes, most of it their debug information: a developer's
# build asks for it (scripts/build.sh), a package build links as Debian does.
option(VELMO_USE_GOLD "Link with the gold linker" OFF)
if(VELMO_USE_GOLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=gold VELMO_HAVE_GOLD)
  if(NOT VELMO_HAVE_GOLD)
    message(FATAL_ERROR "VELMO_USE_GOLD is on, but the compiler cannot link with gold")
  endif()
  add_link_options(-fuse-ld=gold)
endif()

# The program's own libraries are shared: the program and some 150 test
# programs link them, and a static link copied every library with its debug
# information into each of them (gigabytes, and a third of the build's time).
option(VELMO_SHARED_LIBS "Build the program's own libraries as shared libraries" ON)
if(VELMO_SHARED_LIBS)
  set(VELMO_LIBRARY_KIND SHARED)
else()
  set(VELMO_LIBRARY_KIND STATIC)
endif()
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# Installed, the program keeps its folder as in the build: the program, its
# helper programs, its libraries and translations together in a private folder
# under the library folder (a link in the bin folder starts it). Everything
# there finds the rest beside itself ($ORIGIN), wherever the folder lies.
set(VELMO_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/velmo)
set(CMAKE_INSTALL_RPATH "$ORIGIN")
# A library whose code changed but whose headers did not needs no relink of the
# programs on top of it: they find it at run time.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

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

# AUTOUIC writes a form's header where the sources include it, by bare name
# (<target>_autogen/include/ui_<name>.h), but tells Ninja of a form in a
# sub-folder as include/<sub-folder>/ui_<name>.h. Ninja then does not know that
# the real header is remade: after a change to such a form, the objects built
# from its header stay as they were for one build, and a program may link the
# old form's setupUi (it is inline, and the linker keeps one copy). The sources
# that include the header of such a form depend on the form itself; the forms
# are listed in the global property VELMO_SUBFOLDER_FORMS.
function(velmo_depend_on_subfolder_forms)
  get_property(forms GLOBAL PROPERTY VELMO_SUBFOLDER_FORMS)
  foreach(src IN LISTS ARGN)
    if(NOT src MATCHES "\\.(cpp|c)$")
      continue()
    endif()
    file(STRINGS ${src} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]ui_[A-Za-z0-9_]+\\.h[\">]")
    foreach(form IN LISTS forms)
      get_filename_component(name ${form} NAME_WE)
      if(includes MATCHES "[\"<]ui_${name}\\.h[\">]")
        set_property(SOURCE ${src} APPEND PROPERTY OBJECT_DEPENDS ${form})
      endif()
    endforeach()
  endforeach()
endfunction()

# The headers a library shows to whoever links it: its own folder, by bare
# name ("FileSystem.h") or by folder ("platform/filesystem/FileSystem.h"). The second form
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
    add_library(${target} ${VELMO_LIBRARY_KIND} ${sources})
    target_compile_options(${target} PRIVATE ${VELMO_WARNINGS})
    # Nothing replaces a library's functions from outside it: calls within it go
    # straight to them and may be inlined, as in a static link.
    if(VELMO_SHARED_LIBS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -fno-semantic-interposition)
    endif()
    velmo_public_headers(${target} PUBLIC)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    if(VELMO_SHARED_LIBS)
      # Versioned as the program is: an installed program never loads a library
      # of another version by the same name.
      set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION})
      install(TARGETS ${target} LIBRARY DESTINATION ${VELMO_INSTALL_DIR} NAMELINK_SKIP)
    endif()
    set_target_properties(${target} PROPERTIES AUTOUIC_SEARCH_PATHS "${dirs}")
    if(ARG_EXTRA_DIRS)
      set(forms ${sources})
      list(FILTER forms INCLUDE REGEX "\\.ui$")
      list(FILTER forms EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/[^/]+$")
      set_property(GLOBAL APPEND PROPERTY VELMO_SUBFOLDER_FORMS ${forms})
    endif()
    velmo_depend_on_subfolder_forms(${cpp})
    velmo_rerun_autogen_on_new_files(${target} "${sources}")
  else()
    add_library(${target} INTERFACE)
    velmo_public_headers(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  endif()
endfunction()

# Every library of the program, top layer first, for executables.
set(VELMO_ALL_LIBS velmo_shell velmo_mainwindow velmo_widgets velmo_resources velmo_engine velmo_chinese velmo_platform)
