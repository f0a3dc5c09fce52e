# The Debian packages the build needs; sourced by the run and test scripts.
BUILD_PACKAGES=(g++ make cmake pkg-config gettext libwxgtk3.2-dev)
RUN_PACKAGES=(xauth)
TEST_PACKAGES=(libgtest-dev libbenchmark-dev xvfb xauth locales clang libclang-rt-14-dev)
