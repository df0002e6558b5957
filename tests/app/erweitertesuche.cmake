# The extended search: its rules, and the search against qtx-server through the composition root.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_erweitertesuche LABEL gui TIMEOUT 300 SOURCES tst_erweitertesuche.cpp LIBS qtx_clientrig)
endif()
