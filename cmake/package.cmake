# The Debian package: `cmake --build build --target package` writes
# tarsenio_<version>_<arch>.deb into the build folder, installing into /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarsenio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolkit's own texts (About box, its error boxes, standard buttons) and
# the system's reasons in error boxes, in the user's language.
# DejaVu Sans: the labels' font, embedded in their PDFs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "wx3.2-i18n, libc-l10n, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARSENIO_AUTHOR} <${TARSENIO_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "catalogue of a collection of carnivorous plants")
# The long description; CPack puts the summary line above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tarsenio keeps a private catalogue of a collection of carnivorous plants: a
sortable list of plants, a detail dialog for each plant with up to three
photos, and a catalogue file that stays readable for decades. Its interface
is in Italian, and in English on an English system.
.
The companion command-line tool tarsenio-dat exports a catalogue as CSV or
JSON, builds one from such a table and checks a catalogue file.")
# Root owns everything in the package, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
