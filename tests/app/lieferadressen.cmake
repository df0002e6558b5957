# Delivery addresses, the order-time table and the latest order times, in
# the client as main.cpp builds it.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_lieferadressen LABEL gui TIMEOUT 300 SOURCES tst_lieferadressen.cpp LIBS qtx_clientrig)
endif()
