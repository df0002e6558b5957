# The price file of the client built by the composition root, against qtx-server and a real nginx WebDAV store.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_preisdatei LABEL gui TIMEOUT 300
    SOURCES tst_preisdatei.cpp ${PROJECT_SOURCE_DIR}/tests/settings/webdavstoreprocess.h
            ${PROJECT_SOURCE_DIR}/tests/settings/webdavstoreprocess.cpp
    LIBS qtx_clientrig)
  target_include_directories(tst_preisdatei PRIVATE ${PROJECT_SOURCE_DIR}/tests/settings)
endif()
