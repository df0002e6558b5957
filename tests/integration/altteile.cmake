# The returnable old parts and their hand-back on the reference server.
qtx_add_test(NAME tst_serveraltteile LABEL integration
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_serveraltteile.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_serverfixture.h ${CMAKE_CURRENT_LIST_DIR}/tst_serverfixture.cpp
  LIBS qtx_server_lib qtx_testsupport)
