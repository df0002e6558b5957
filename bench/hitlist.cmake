# The extended search's hit list: 10,000 hits and 50 with stock, against decoding alone.
qtx_add_bench(bench_hitlist ${CMAKE_CURRENT_SOURCE_DIR}/bench_hitlist.cpp)
target_link_libraries(bench_hitlist PRIVATE qtx_articles Qt6::Widgets)
