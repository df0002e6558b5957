# The language file, read the way the start-up reads it. The window side that
# applies its texts needs widgets and is not built here.
qtx_add_fuzzer(fuzz_settings_languagefile ${CMAKE_CURRENT_LIST_DIR}/fuzz_settings_languagefile.cpp
  ${PROJECT_SOURCE_DIR}/src/settings/languagefile.cpp
  ${PROJECT_SOURCE_DIR}/src/settings/languagesetup.cpp
  ${PROJECT_SOURCE_DIR}/src/link/textcodec.cpp
  LIBS qtx_session)
