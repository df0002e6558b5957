# Backorder or procurement of a rest, the TecCom inquiry and the
# warehouse-order conversion, in the client as main.cpp builds it.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_rueckstand LABEL gui TIMEOUT 240 SOURCES tst_rueckstand.cpp LIBS qtx_clientrig)
  qtx_add_test(NAME tst_lagerauftrag LABEL gui TIMEOUT 240 SOURCES tst_lagerauftrag.cpp LIBS qtx_clientrig)
endif()
if(QTX_BUILD_GUI)
  # Also run under ThreadSanitizer (preset tsan, label threads).
  qtx_add_test(NAME tst_teccomthread LABEL gui TIMEOUT 240 SOURCES tst_teccomthread.cpp LIBS qtx_clientrig)
  set_property(TEST tst_teccomthread APPEND PROPERTY LABELS threads)
endif()
