# The Debian packages the build needs; sourced by the run and test scripts.
BUILD_PACKAGES=(g++ make cmake pkg-config gettext libwxgtk3.2-dev nlohmann-json3-dev libhpdf-dev)
# GTK and ATK headers: the list and the detail dialog speak to screen readers.
BUILD_PACKAGES+=(libgtk-3-dev)
# The toolkit's texts and the system's error reasons in the user's language.
RUN_PACKAGES=(xauth wx3.2-i18n libc-l10n)
TEST_PACKAGES=("${RUN_PACKAGES[@]}" libgtest-dev libbenchmark-dev xvfb xauth locales x11-utils desktop-file-utils appstream xdotool xclip clang libclang-rt-14-dev chromium)
# A window manager for the maximised-window journey.
TEST_PACKAGES+=(openbox wmctrl)
# The file type check, the Debian package and its check.
TEST_PACKAGES+=(shared-mime-info libglib2.0-bin dpkg-dev file lintian strace)
# Photo fixtures and screenshots of the acceptance tests (convert, identify, import).
TEST_PACKAGES+=(imagemagick)
# The label sheets' test reads the PDFs back (pdftotext).
TEST_PACKAGES+=(poppler-utils)
# The exported table's test opens it in a spreadsheet (soffice --convert-to).
TEST_PACKAGES+=(libreoffice-calc-nogui)
# The screen reader's journey reads the accessibility tree on a bus of its own.
TEST_PACKAGES+=(at-spi2-core python3-pyatspi dbus)
# The Windows build: the cross compiler, the assembler of libjpeg-turbo's
# SIMD code, the source packages' tools, Wine to run the tests, NSIS.
WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix nasm dpkg-dev wine wine64 nsis)
# The labels' font: embedded in their PDFs, and carried beside the Windows
# programs from this package's file.
RUN_PACKAGES+=(fonts-dejavu-core)
TEST_PACKAGES+=(fonts-dejavu-core)
WINDOWS_PACKAGES+=(fonts-dejavu-core)
# The JSON import's quick reader (the Windows build compiles its source).
BUILD_PACKAGES+=(libsimdjson-dev)
