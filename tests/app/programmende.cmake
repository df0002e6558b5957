# Closing the main window: the question about the open lines of the draft
# order, the quantity reset and the memo files, against qtx-server.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_programmende LABEL gui TIMEOUT 300 SOURCES tst_programmende.cpp LIBS qtx_clientrig)
endif()
