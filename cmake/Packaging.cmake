# The Debian package: the client (each user runs a copy, see
# packaging/qtx-client.sh), its desktop entry and icon, and qtx-server with
# a man page made from its --help. `cpack -G DEB` in a build folder.
include(GNUInstallDirs)

set(QTX_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(QTX_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/qtx-client)
find_program(QTX_HELP2MAN help2man)
find_program(QTX_GZIP gzip REQUIRED)

# Qt's project setup gives installed binaries an RPATH of their own folder;
# a Debian package finds Qt in the system and carries none.
set_target_properties(qtx-server PROPERTIES INSTALL_RPATH "")
install(TARGETS qtx-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET qtx-client)
  set_target_properties(qtx-client PROPERTIES INSTALL_RPATH "")
  install(TARGETS qtx-client RUNTIME DESTINATION lib/qtx-client)
  install(PROGRAMS ${QTX_PACKAGING_DIR}/qtx-client.sh DESTINATION ${CMAKE_INSTALL_BINDIR}
          RENAME qtx-client)
  install(FILES ${QTX_PACKAGING_DIR}/qtx-client.desktop
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${QTX_PACKAGING_DIR}/qtx-client.svg
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
endif()

# Man pages and the changelog go in compressed, without a time stamp.
set(QTX_PACKAGE_FILES ${PROJECT_BINARY_DIR}/packaging)
configure_file(${QTX_PACKAGING_DIR}/changelog.in ${QTX_PACKAGE_FILES}/changelog.Debian @ONLY)
set(QTX_MAN_PAGES ${QTX_PACKAGE_FILES}/qtx-client.1.gz)
add_custom_command(
  OUTPUT ${QTX_PACKAGE_FILES}/changelog.Debian.gz
  COMMAND ${QTX_GZIP} -9nc ${QTX_PACKAGE_FILES}/changelog.Debian > ${QTX_PACKAGE_FILES}/changelog.Debian.gz
  DEPENDS ${QTX_PACKAGE_FILES}/changelog.Debian VERBATIM)
add_custom_command(
  OUTPUT ${QTX_PACKAGE_FILES}/qtx-client.1.gz
  COMMAND ${QTX_GZIP} -9nc ${QTX_PACKAGING_DIR}/qtx-client.1 > ${QTX_PACKAGE_FILES}/qtx-client.1.gz
  DEPENDS ${QTX_PACKAGING_DIR}/qtx-client.1 VERBATIM)
if(QTX_HELP2MAN)
  add_custom_command(
    OUTPUT ${QTX_PACKAGE_FILES}/qtx-server.1.gz
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${QTX_HELP2MAN} --no-info --no-discard-stderr
            --name "reference back-end of the ordering client" --section 1
            --version-string ${PROJECT_VERSION} --output ${QTX_PACKAGE_FILES}/qtx-server.1 $<TARGET_FILE:qtx-server>
    COMMAND ${QTX_GZIP} -9nf ${QTX_PACKAGE_FILES}/qtx-server.1
    DEPENDS qtx-server VERBATIM)
  list(APPEND QTX_MAN_PAGES ${QTX_PACKAGE_FILES}/qtx-server.1.gz)
endif()
add_custom_target(qtx_package_files ALL DEPENDS ${QTX_MAN_PAGES} ${QTX_PACKAGE_FILES}/changelog.Debian.gz)
install(FILES ${QTX_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${QTX_PACKAGING_DIR}/copyright ${QTX_PACKAGE_FILES}/changelog.Debian.gz DESTINATION ${QTX_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qtx-client)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The qtx-client developers")
set(CPACK_PACKAGE_CONTACT "The qtx-client developers <qtx-client@example.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as a plug-in, not linked: the SQLite driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Ordering client of a vehicle-parts wholesaler")
set(CPACK_PACKAGE_DESCRIPTION
    "Workshops, dealers and the wholesaler's staff log in, search articles, see\n"
    "net prices, stock per branch and deposits, collect order lines in a draft\n"
    "order that the server keeps, and book it. The package also holds\n"
    "qtx-server, the reference back-end the client talks to.")
include(CPack)
