# The returns tab in the client as main.cpp builds it.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_ruecklieferung LABEL gui TIMEOUT 300 SOURCES tst_ruecklieferung.cpp LIBS qtx_clientrig)
endif()
