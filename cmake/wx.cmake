# wxWidgets through wx-config, as two imported targets: wx::base (no display)
# and wx::core (windows). A cross build takes the wx-config of the prefix its
# libraries were built into (cmake/mingw-w64.cmake).
if(CMAKE_CROSSCOMPILING)
  find_program(WX_CONFIG NAMES wx-config HINTS ${TARSENIO_MINGW_PREFIX}/bin NO_DEFAULT_PATH REQUIRED)
else()
  find_program(WX_CONFIG NAMES wx-config-gtk3 wx-config REQUIRED)
endif()

function(tarsenio_wx_target name libs)
  execute_process(COMMAND ${WX_CONFIG} --cxxflags ${libs}
                  OUTPUT_VARIABLE cflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${WX_CONFIG} --libs ${libs}
                  OUTPUT_VARIABLE ldflags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(cflags UNIX_COMMAND "${cflags}")
  separate_arguments(ldflags UNIX_COMMAND "${ldflags}")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(incs "")
  set(defs "")
  set(opts "")
  foreach(f IN LISTS cflags)
    if(f MATCHES "^-I(.*)")
      list(APPEND incs "${CMAKE_MATCH_1}")
    elseif(f STREQUAL "-DwxUSE_GUI=0")
      # Left to the targets themselves: the ui also links core.
    elseif(f MATCHES "^-D(.*)")
      list(APPEND defs "${CMAKE_MATCH_1}")
    else()
      # Only for C++: the resource compiler shares the includes and defines.
      list(APPEND opts "$<$<COMPILE_LANGUAGE:CXX>:${f}>")
    endif()
  endforeach()
  # Each Windows program says for itself whether it has a console (WIN32
  # in add_executable); wx-config would make them all windowed.
  list(FILTER ldflags EXCLUDE REGEX "^(-mwindows|-Wl,--subsystem,windows)$")
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${incs}"
    INTERFACE_COMPILE_DEFINITIONS "${defs}"
    INTERFACE_COMPILE_OPTIONS "${opts}"
    INTERFACE_LINK_LIBRARIES "${ldflags}")
endfunction()

tarsenio_wx_target(wx::base base)
tarsenio_wx_target(wx::core "core,base")
