# The price file: qtx-server writing it into the WebDAV store's folder, and
# the client's download from the store (nginx) and unpacking.
qtx_add_test(NAME tst_serverpricefile LABEL integration threads
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_serverpricefile.cpp
          ${PROJECT_SOURCE_DIR}/tests/settings/webdavstoreprocess.h
          ${PROJECT_SOURCE_DIR}/tests/settings/webdavstoreprocess.cpp
  LIBS qtx_serverprocess qtx_settings qtx_link Qt6::Sql Qt6::Network PkgConfig::LIBZIP)
add_dependencies(tst_serverpricefile qtx-server)
