# One working day through the real program on a display of its own (Xvfb):
# keystrokes and clicks only, the server's database checked at the end.
if(QTX_BUILD_GUI)
  add_executable(tst_journey tst_journey.cpp)
  target_link_libraries(tst_journey PRIVATE qtx_compile_settings Qt6::Test qtx_clientrig)
  target_include_directories(tst_journey PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME tst_journey
    COMMAND xvfb-run -a -s "-screen 0 1280x860x24 -nolisten tcp" $<TARGET_FILE:tst_journey>)
  set_tests_properties(tst_journey PROPERTIES
    LABELS "gui;journey"
    TIMEOUT 300
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;QTX_BINARY_DIR=${PROJECT_BINARY_DIR};QTX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endif()
