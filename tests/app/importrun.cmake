# Import runs from the menu "&Import", through the composition root against qtx-server.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_importrun LABEL gui TIMEOUT 240 SOURCES tst_importrun.cpp LIBS qtx_clientrig)
endif()
