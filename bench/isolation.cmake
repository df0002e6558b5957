# Load and isolation: 32 clients of 8 customers for 60 s; a short run in CTest.
qtx_add_server_bench(bench_isolation ${CMAKE_CURRENT_SOURCE_DIR}/bench_isolation.cpp)
if(QTX_BUILD_TESTS)
  add_test(NAME tst_isolation COMMAND bench_isolation --seconds 8 --clients 12)
  set_tests_properties(tst_isolation PROPERTIES LABELS integration TIMEOUT 120
    ENVIRONMENT "QTX_BINARY_DIR=${PROJECT_BINARY_DIR}")
endif()
