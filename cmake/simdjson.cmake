# simdjson, the quick JSON reader of the imports. Linux links Debian's
# library; the Windows build compiles the single-file amalgamation of its
# source package, whose folder (simdjson.cpp and simdjson.h) the Windows
# script passes as TARSENIO_SIMDJSON_SOURCE.
if(TARGET simdjson::simdjson)
  return()
endif()
set(TARSENIO_SIMDJSON_SOURCE "" CACHE PATH "Folder of simdjson.cpp and simdjson.h to build instead of a system simdjson")
if(TARSENIO_SIMDJSON_SOURCE)
  add_library(tarsenio_simdjson STATIC ${TARSENIO_SIMDJSON_SOURCE}/simdjson.cpp)
  target_include_directories(tarsenio_simdjson SYSTEM PUBLIC ${TARSENIO_SIMDJSON_SOURCE})
  add_library(simdjson::simdjson ALIAS tarsenio_simdjson)
else()
  find_package(simdjson 3 REQUIRED)
endif()
