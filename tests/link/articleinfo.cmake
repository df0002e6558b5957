# The article info list request (136) and its answer cache.
qtx_add_test(NAME tst_articleinfocache LABEL unit
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_articleinfocache.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_catalogue_rig.h
  LIBS qtx_link qtx_scriptedpeer qtx_testsupport)
