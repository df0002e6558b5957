# Lines of order files identified against the catalogue, through the composition root against qtx-server.
if(QTX_BUILD_GUI)
  qtx_add_test(NAME tst_importidentification LABEL gui TIMEOUT 180 SOURCES tst_importidentification.cpp
               LIBS qtx_clientrig)
endif()
