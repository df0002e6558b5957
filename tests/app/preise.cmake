# Prices, graduated prices and deposits: the rules, and the service as the composition root builds it.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_preise LABEL gui TIMEOUT 300 SOURCES tst_preise.cpp LIBS qtx_clientrig)
endif()
