# Tests that the layers hold: a probe source compiled with what a library shows
# to whoever links it must fail on an upward include and build on a downward
# one. Each probe is a target outside "all", built by its test.

set(VELMO_PROBE_DIR ${CMAKE_BINARY_DIR}/layer_probes)

# velmo_layer_probe(<name> <library> <PASS|FAIL> <include lines...>)
function(velmo_layer_probe name library expect)
  set(source ${VELMO_PROBE_DIR}/${name}.cpp)
  string(JOIN "\n" text ${ARGN})
  file(CONFIGURE OUTPUT ${source} CONTENT "${text}\nint velmo_layer_probe_${name}() { return 0; }\n")
  set(target velmo_probe_${name})
  add_library(${target} OBJECT EXCLUDE_FROM_ALL ${source})
  set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  target_link_libraries(${target} PRIVATE ${library})
  add_test(NAME layers_${name} COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${target})
  # Probes build in the shared build tree, one at a time. The compiler speaks
  # English whatever the caller's language (the refusal is matched by its text),
  # and a probe leaves nothing in the caller's compiler cache.
  set_tests_properties(layers_${name} PROPERTIES RESOURCE_LOCK velmo_build_tree TIMEOUT 120
    ENVIRONMENT "LC_ALL=C;CCACHE_DISABLE=1")
  if(expect STREQUAL "FAIL")
    # Refused for the header it names, not for anything else.
    set_tests_properties(layers_${name} PROPERTIES PASS_REGULAR_EXPRESSION "fatal error: [^\n]*: No such file or directory")
  endif()
endfunction()

velmo_layer_probe(engine_sees_lower_layers velmo_engine PASS
  "#include \"CFileTable.h\"" "#include \"ChineseConversions.h\"" "#include \"platform/filesystem/FileSystem.h\""
  "#include <QStandardItemModel>")
velmo_layer_probe(engine_without_qtwidgets velmo_engine FAIL "#include <QWidget>")
velmo_layer_probe(engine_without_widgets velmo_engine FAIL "#include \"CQDialogEx.h\"")
velmo_layer_probe(engine_without_mainwindow velmo_engine FAIL "#include \"mainwindow/CQFileTableItemModel.h\"")
velmo_layer_probe(chinese_without_engine velmo_chinese FAIL "#include \"OperParamStore.h\"")
velmo_layer_probe(platform_without_chinese velmo_platform FAIL "#include \"chinese/ChineseConversions.h\"")
velmo_layer_probe(widgets_without_mainwindow velmo_widgets FAIL "#include \"CFramelessWindow.h\"")
velmo_layer_probe(mainwindow_without_shell velmo_mainwindow FAIL "#include \"CQSrvProduct.h\"")

add_test(NAME layers_no_qtwidgets_path_below_widgets
  COMMAND ${CMAKE_COMMAND} "-DDIRS=${CMAKE_SOURCE_DIR}/chinese;${CMAKE_SOURCE_DIR}/engine"
          -P ${CMAKE_SOURCE_DIR}/cmake/CheckNoQtWidgets.cmake)
