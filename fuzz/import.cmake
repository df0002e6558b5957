# The import files: the customers' own order layouts and the catalogue
# programs' basket files. The reader sources are compiled into the targets so
# that libFuzzer sees their branches; the layers below come from their libraries.
qtx_add_fuzzer(fuzz_import_inhouse ${CMAKE_CURRENT_LIST_DIR}/fuzz_import_inhouse.cpp
  ${PROJECT_SOURCE_DIR}/src/import/inhousereader.cpp
  ${PROJECT_SOURCE_DIR}/src/link/textcodec.cpp
  LIBS qtx_link)
qtx_add_fuzzer(fuzz_import_basket ${CMAKE_CURRENT_LIST_DIR}/fuzz_import_basket.cpp
  ${PROJECT_SOURCE_DIR}/src/import/basketreader.cpp
  ${PROJECT_SOURCE_DIR}/src/link/textcodec.cpp
  LIBS qtx_link)
