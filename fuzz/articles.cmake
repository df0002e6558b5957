# The article info list decoder (request 136). Its sources are compiled into
# the target so that libFuzzer sees their branches; the layers below come
# from their libraries.
qtx_add_fuzzer(fuzz_articles_infoinit ${CMAKE_CURRENT_LIST_DIR}/fuzz_articles_infoinit.cpp
  ${PROJECT_SOURCE_DIR}/src/articles/artikelinfoinit.cpp
  ${PROJECT_SOURCE_DIR}/src/articles/stockrules.cpp
  LIBS qtx_session)
