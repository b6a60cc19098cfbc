# cmake -DDIRS="dir;dir" -P CheckNoQtWidgets.cmake
# The layers below widgets/ do not see QtWidgets' folder, but Qt's root folder
# still holds it: an include spelled <QtWidgets/...> would compile. None may
# name it.
set(found)
foreach(dir IN LISTS DIRS)
  file(GLOB_RECURSE files ${dir}/*.h ${dir}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]QtWidgets")
    if(lines)
      list(APPEND found "${f}: ${lines}")
    endif()
  endforeach()
endforeach()
if(found)
  string(JOIN "\n" text ${found})
  message(FATAL_ERROR "QtWidgets below the widgets layer:\n${text}")
endif()
