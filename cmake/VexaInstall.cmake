# Installing the two programs as a Linux desktop program, and the Debian
# package made from that installation:
#
#   cmake --install BUILD --prefix PREFIX
#   cpack --config BUILD/CPackConfig.cmake -G DEB
#
# The programs look for their shipped data beside themselves first (the
# build folder, a portable folder), then in ../share/vexa from their own
# folder, which is where this installs it.

include(GNUInstallDirs)

set(VEXA_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging/linux)
set(VEXA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/vexa)

# The programs find their data through that fixed relative path; a layout
# that breaks it would install programs without their pictures and texts.
file(RELATIVE_PATH vexa_data_from_bin
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/vexa)
if(NOT vexa_data_from_bin STREQUAL "../share/vexa")
  message(FATAL_ERROR "The programs look for their data in ../share/vexa from their own folder, "
    "but CMAKE_INSTALL_BINDIR and CMAKE_INSTALL_DATADIR put it at ${vexa_data_from_bin}.")
endif()

install(TARGETS Vexa Vexa_sl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/vexa_source/ DESTINATION ${VEXA_INSTALL_DATADIR})
install(FILES ${VEXA_PACKAGING_DIR}/vexa.desktop ${VEXA_PACKAGING_DIR}/vexa_sl.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VEXA_PACKAGING_DIR}/vexa.metainfo.xml ${VEXA_PACKAGING_DIR}/vexa_sl.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${VEXA_PACKAGING_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The Debian package: one package with both programs, its dependencies read
# from the programs' libraries by dpkg-shlibdeps (package dpkg-dev).
set(CPACK_PACKAGE_NAME vexa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vexa developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "front end for the MAME emulator")
# One text (not a list), in lines of the width Debian's tools show.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Vexa lists the machines MAME emulates, Vexa_sl the items of MAME's\n"
  "software lists. Both keep MAME's lists in a private cache and show them\n"
  "in a fast table that sorts, searches and filters beside a tree of\n"
  "categories, show artwork and documents from the user's own collections,\n"
  "find which ROM sets the user owns and start the entries in MAME or in\n"
  "another emulator. They emulate nothing themselves.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
# Only the name: dpkg needs the field, and the project has no address of its own.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vexa developers")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The interface texts are Chinese: without a font for them (a fresh Debian
# has none) they show as empty boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "mame, fonts-noto-cjk")
include(CPack)
