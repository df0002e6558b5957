# The connection upkeep of the client built by the composition root, over TCP against qtx-server.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_upkeep LABEL gui TIMEOUT 300 SOURCES tst_upkeep.cpp LIBS qtx_clientrig)
endif()
