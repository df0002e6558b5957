# Help window, newsletter and browser window of the client built by the composition root, against qtx-server.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_hilfe LABEL gui TIMEOUT 300 SOURCES tst_hilfe.cpp LIBS qtx_clientrig)
  set_property(TEST tst_hilfe APPEND PROPERTY ENVIRONMENT
    "QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu")
endif()
