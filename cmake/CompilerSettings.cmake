# One INTERFACE target carries the compiler settings of every target we build.
add_library(qtx_compile_settings INTERFACE)
target_compile_options(qtx_compile_settings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wno-error=deprecated-declarations)
target_compile_definitions(qtx_compile_settings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_USE_QSTRINGBUILDER)

# mold links the hundred-odd test programs in a fraction of ld's time.
find_program(QTX_MOLD mold)
if(QTX_MOLD)
  target_link_options(qtx_compile_settings INTERFACE -fuse-ld=mold)
endif()

if(QTX_SANITIZE)
  target_compile_options(qtx_compile_settings INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(qtx_compile_settings INTERFACE -fsanitize=address,undefined)
endif()
if(QTX_TSAN)
  target_compile_options(qtx_compile_settings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(qtx_compile_settings INTERFACE -fsanitize=thread)
endif()

# Registers one Qt Test executable with CTest.
#   qtx_add_test(NAME name LABEL unit|gui|integration [threads] SOURCES ... LIBS ...)
# The further label threads puts a test into the ThreadSanitizer run (preset tsan).
function(qtx_add_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "LABEL;SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  # A test's helpers live in anonymous namespaces beside its test class,
  # which a unity source would turn into warnings; tests are one or two
  # sources each, so merging them would gain nothing.
  set_target_properties(${T_NAME} PROPERTIES UNITY_BUILD OFF)
  target_link_libraries(${T_NAME} PRIVATE qtx_compile_settings Qt6::Test ${T_LIBS})
  # The tests of the client as main.cpp builds it share one precompiled
  # header: half of each one's compile time went into parsing the same headers.
  if(T_LIBS STREQUAL "qtx_clientrig" AND TARGET qtx_clientrig_pch)
    target_precompile_headers(${T_NAME} REUSE_FROM qtx_clientrig_pch)
  endif()
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS "${T_LABEL}"
    TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QTX_BINARY_DIR=${PROJECT_BINARY_DIR};QTX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
