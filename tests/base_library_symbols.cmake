# Fails when an object of the base library refers to a symbol of Qt Widgets,
# to the painter or to an application object: the base library must link
# and run without a window system. Called by ctest with NM and LIBRARY.
execute_process(COMMAND ${NM} -C --undefined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]*(QWidget|QApplication|QGuiApplication|QPainter|QMessageBox|QDialog|QMainWindow)[^\n]*"
       found "${symbols}")
if(found)
  list(REMOVE_DUPLICATES found)
  string(REPLACE ";" "\n" lines "${found}")
  message(FATAL_ERROR "the base library refers to window symbols:\n${lines}")
endif()
string(LENGTH "${symbols}" size)
if(size EQUAL 0)
  message(FATAL_ERROR "no undefined symbols read from ${LIBRARY}: wrong file?")
endif()
message(STATUS "base library: no window symbol")
