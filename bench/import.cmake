# 10,000 in-house lines into the draft order, through the composition root.
if(TARGET qtx_clientrig)
  qtx_add_server_bench(bench_import ${CMAKE_CURRENT_SOURCE_DIR}/bench_import.cpp)
  target_link_libraries(bench_import PRIVATE qtx_clientrig)
endif()
