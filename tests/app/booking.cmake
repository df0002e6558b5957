# Booking the draft order with F10, in the client as main.cpp builds it.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_booking LABEL gui TIMEOUT 300 SOURCES tst_booking.cpp LIBS qtx_clientrig)
endif()
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_bookingcrash LABEL gui TIMEOUT 300 SOURCES tst_bookingcrash.cpp LIBS qtx_clientrig)
endif()
