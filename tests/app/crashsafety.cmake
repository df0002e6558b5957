# The local files of the client when it is killed while writing them.
add_executable(crashwriter crashwriter.cpp)
target_link_libraries(crashwriter PRIVATE qtx_compile_settings qtx_core qtx_import)
target_include_directories(crashwriter PRIVATE ${PROJECT_SOURCE_DIR}/tests)
qtx_add_test(NAME tst_crashsafety LABEL integration TIMEOUT 240 SOURCES tst_crashsafety.cpp LIBS qtx_import)
target_compile_definitions(tst_crashsafety PRIVATE QTX_CRASHWRITER="$<TARGET_FILE:crashwriter>")
add_dependencies(tst_crashsafety crashwriter)
