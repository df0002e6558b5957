# The import files: the customers' own order layouts and the catalogue
# programs' basket files. The reader sources are compiled into the targets so
# that libFuzzer sees their branches; the layers below come from their libraries.
qtx_add_fuzzer(fuzz_import_inhouse ${CMAKE_CURRENT_LIST_DIR}/fuzz_import_inhouse.cpp
  ${PROJECT_SOURCE_DIR}/src/import/inhousereader.cpp
  ${PROJECT_SOURCE_DIR}/src/link/textcodec.cpp)
target_include_directories(fuzz_import_inhouse PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(fuzz_import_inhouse PRIVATE qtx_link)
qtx_add_fuzzer(fuzz_import_basket ${CMAKE_CURRENT_LIST_DIR}/fuzz_import_basket.cpp
  ${PROJECT_SOURCE_DIR}/src/import/basketreader.cpp
  ${PROJECT_SOURCE_DIR}/src/link/textcodec.cpp)
target_include_directories(fuzz_import_basket PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(fuzz_import_basket PRIVATE qtx_link)
