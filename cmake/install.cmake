# Installation: the launcher and the companion tool in bin/, the program in
# libexec/, the placeholder image in share/tarsenio (the launcher names it
# through MYAPPDIR), catalogues in share/locale, the desktop files and the
# type of a catalogue file for file managers.
include(GNUInstallDirs)

file(RELATIVE_PATH TARSENIO_BIN_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_DATADIR}/tarsenio)
file(RELATIVE_PATH TARSENIO_BIN_TO_LIBEXEC ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/tarsenio)
configure_file(resources/tarsenio.in ${CMAKE_CURRENT_BINARY_DIR}/generated/tarsenio-launcher @ONLY)

install(TARGETS tarsenio RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/tarsenio)
install(TARGETS tarsenio-dat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/generated/tarsenio-launcher
        DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME tarsenio)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/resources/pi.jpg)
  install(FILES resources/pi.jpg DESTINATION ${CMAKE_INSTALL_DATADIR}/tarsenio)
endif()
install(FILES resources/org.tarsenio.Tarsenio.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/org.tarsenio.Tarsenio.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 32 48 64 128)
  install(FILES resources/icons/tarsenio-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME org.tarsenio.Tarsenio.png)
endforeach()
install(FILES resources/org.tarsenio.Tarsenio.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME org.tarsenio.Tarsenio.xml)
foreach(size 32 48 64 128)
  install(FILES resources/icons/application-x-tarsenio-catalogue-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/mimetypes
          RENAME application-x-tarsenio-catalogue.png)
endforeach()

# The copyright, the changelog and the manual pages, where Debian looks for
# them; compressed without a time stamp, so that a rebuild gives the same bytes.
set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
configure_file(resources/copyright.in ${generated}/copyright @ONLY)
configure_file(resources/changelog.in ${generated}/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(source ${generated}/changelog ${CMAKE_CURRENT_SOURCE_DIR}/resources/man/tarsenio.1
               ${CMAKE_CURRENT_SOURCE_DIR}/resources/man/tarsenio-dat.1)
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${generated}/${name}.gz
    COMMAND ${GZIP} -n -9 -c ${source} > ${generated}/${name}.gz
    DEPENDS ${source})
  list(APPEND compressed ${generated}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${generated}/copyright ${generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarsenio)
install(FILES ${generated}/tarsenio.1.gz ${generated}/tarsenio-dat.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
