# The self-update of the client built by the composition root against qtx-server offering a newer program.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_update LABEL gui TIMEOUT 300 SOURCES tst_update.cpp LIBS qtx_clientrig)
endif()
if(TARGET tst_update)
  # The real program replaces itself in one case.
  add_dependencies(tst_update qtx-client)
endif()
