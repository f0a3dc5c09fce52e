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

# The copyright and the changelog, where Debian looks for them.
configure_file(resources/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/generated/copyright @ONLY)
configure_file(resources/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/generated/changelog @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/changelog.gz
  COMMAND ${GZIP} -n -9 -c ${CMAKE_CURRENT_BINARY_DIR}/generated/changelog
          > ${CMAKE_CURRENT_BINARY_DIR}/generated/changelog.gz
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/generated/changelog)
add_custom_target(changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/generated/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/generated/copyright
              ${CMAKE_CURRENT_BINARY_DIR}/generated/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarsenio)
