# The readers of the SOAP transport: envelopes and MIME multipart answers.
# The reader sources are compiled into each target so that they are instrumented.
foreach(what envelope mime)
  set(target fuzz_soap_${what})
  qtx_add_fuzzer(${target} ${CMAKE_CURRENT_LIST_DIR}/${target}.cpp
    ${PROJECT_SOURCE_DIR}/src/link/soapenvelope.cpp ${PROJECT_SOURCE_DIR}/src/link/mimemultipart.cpp
    LIBS Qt6::Core)
endforeach()
