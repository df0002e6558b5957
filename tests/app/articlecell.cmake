# The article cell of the draft grid: typed numbers that find nothing or are refused.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_articlecell LABEL gui TIMEOUT 180 SOURCES tst_articlecell.cpp LIBS qtx_clientrig)
endif()
