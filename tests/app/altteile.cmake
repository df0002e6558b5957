# The "Altteile" tab of the client built by the composition root, against qtx-server.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_altteile LABEL gui TIMEOUT 300 SOURCES tst_altteile.cpp LIBS qtx_clientrig)
endif()
