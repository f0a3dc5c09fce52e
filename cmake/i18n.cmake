# Message catalogues: every po/<lang>.po becomes
# <build>/locale/<lang>/LC_MESSAGES/LunerbaFrmApp.mo beside the program (where
# it looks first) and is installed under share/locale.
find_program(MSGFMT msgfmt REQUIRED)
file(GLOB TARSENIO_PO_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/po/*.po)
set(TARSENIO_MO_FILES "")
foreach(po IN LISTS TARSENIO_PO_FILES)
  get_filename_component(lang ${po} NAME_WE)
  set(mo ${CMAKE_CURRENT_BINARY_DIR}/locale/${lang}/LC_MESSAGES/LunerbaFrmApp.mo)
  add_custom_command(
    OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${mo} ${po}
    DEPENDS ${po})
  list(APPEND TARSENIO_MO_FILES ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()
add_custom_target(catalogues ALL DEPENDS ${TARSENIO_MO_FILES})
