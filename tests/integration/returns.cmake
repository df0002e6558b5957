# The returnable units and return bookings of the reference server.
qtx_add_test(NAME tst_serverreturns LABEL integration
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_serverreturns.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_serverfixture.h ${CMAKE_CURRENT_LIST_DIR}/tst_serverfixture.cpp
  LIBS qtx_server_lib qtx_testsupport)
