# A week of one logged-in client on the rig's clock, over both transports:
# idle disconnects and reconnects, nightly jobs, mail confirmations, and no
# growth of heap or file descriptors.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_longrun LABEL gui SOURCES tst_longrun.cpp LIBS qtx_clientrig)
endif()
