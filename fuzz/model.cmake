# Readers of draft-line answers and of the record layouts. The reader sources
# are compiled into the targets so that libFuzzer sees their branches; the
# rest of the model comes from its library.
qtx_add_fuzzer(fuzz_model_vkkl ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_model_vkkl.cpp
  ${PROJECT_SOURCE_DIR}/src/model/vkklcodec.cpp
  ${PROJECT_SOURCE_DIR}/src/model/vkklanswers.cpp
  ${PROJECT_SOURCE_DIR}/src/model/conversions.cpp
  LIBS qtx_model)
qtx_add_fuzzer(fuzz_model_records ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_model_records.cpp
  ${PROJECT_SOURCE_DIR}/src/model/answerlayouts.cpp
  ${PROJECT_SOURCE_DIR}/src/model/vkklrequests.cpp
  ${PROJECT_SOURCE_DIR}/src/model/conversions.cpp
  LIBS qtx_model)
# The article-info list answer (request 136) on its own.
qtx_add_fuzzer(fuzz_model_infoliste ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_model_infoliste.cpp
  ${PROJECT_SOURCE_DIR}/src/model/answerlayouts.cpp
  ${PROJECT_SOURCE_DIR}/src/model/conversions.cpp
  LIBS qtx_model)
