# Cross-building for arm64 (aarch64) on Debian 12 with g++-aarch64-linux-gnu
# against the root scripts/arm64-sysroot.sh makes; the tests run under
# qemu-user. Qt's tools (moc, rcc, lupdate, lrelease) are the machine's own.
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64.cmake
#
# The root is $ETIKOR_ARM64_SYSROOT, or /opt/etikor/sysroot-arm64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(DEFINED ENV{ETIKOR_ARM64_SYSROOT})
  set(ETIKOR_ARM64_SYSROOT "$ENV{ETIKOR_ARM64_SYSROOT}")
elseif(NOT ETIKOR_ARM64_SYSROOT)
  set(ETIKOR_ARM64_SYSROOT /opt/etikor/sysroot-arm64)
endif()
# try_compile projects read the toolchain again and need the root too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ETIKOR_ARM64_SYSROOT)
set(CMAKE_SYSROOT "${ETIKOR_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${ETIKOR_ARM64_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's host tools come from the machine's Qt of the same version.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
# Qt finds its host tool packages only beside its own host information, which
# the root has too; the translation tools (qttools) are not in the root.
set(Qt6LinguistTools_DIR /usr/lib/x86_64-linux-gnu/cmake/Qt6LinguistTools CACHE PATH "")

# ctest runs the test programs through qemu, with the root for their
# libraries and the dynamic loader. Qt is told where its plugins are on the
# host: qemu 7.2 does not look in the root for faccessat, with which Qt
# checks its own plugin folder.
set(CMAKE_CROSSCOMPILING_EMULATOR
  env "QT_PLUGIN_PATH=${ETIKOR_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/qt6/plugins"
  qemu-aarch64 -L "${ETIKOR_ARM64_SYSROOT}")
