# Every request family against the server's faults, in the client as main.cpp
# builds it; the two transports run as two tests side by side.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_faults LABEL faults TIMEOUT 900 SOURCES tst_faults.cpp LIBS qtx_clientrig)
  set_property(TEST tst_faults APPEND PROPERTY ENVIRONMENT "QTX_FAULTS_ROWS= TCP ;QTEST_FUNCTION_TIMEOUT=600000")
  add_test(NAME tst_faults_soap COMMAND tst_faults)
  set_tests_properties(tst_faults_soap PROPERTIES LABELS faults TIMEOUT 900
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTX_BINARY_DIR=${PROJECT_BINARY_DIR};QTX_SOURCE_DIR=${PROJECT_SOURCE_DIR};QTX_FAULTS_ROWS= SOAP ")
endif()
