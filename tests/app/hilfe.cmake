# Help window, newsletter and browser window of the client built by the composition root, against qtx-server.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_hilfe LABEL gui TIMEOUT 300 SOURCES tst_hilfe.cpp LIBS qtx_clientrig)
  # Chromium inside Qt WebEngine frees some objects through a base type of
  # another size, which ASan reports as a new-delete type mismatch in the
  # library, not in our code.
  set_property(TEST tst_hilfe APPEND PROPERTY ENVIRONMENT
    "QTWEBENGINE_DISABLE_SANDBOX=1;QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"
    "ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0")
endif()
