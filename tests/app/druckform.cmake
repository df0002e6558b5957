# The order confirmation "Bestellung eingegangen": its sections, text,
# printout, saved file and mails, in the client as main.cpp builds it.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_druckform LABEL gui TIMEOUT 300 SOURCES tst_druckform.cpp LIBS qtx_clientrig)
endif()
