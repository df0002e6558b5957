# Unpacking a price file of about 100 MB against unzip on the same archive.
find_package(PkgConfig REQUIRED)
qtx_add_bench(bench_pricefile ${CMAKE_CURRENT_LIST_DIR}/bench_pricefile.cpp)
target_link_libraries(bench_pricefile PRIVATE qtx_settings PkgConfig::LIBZIP)
