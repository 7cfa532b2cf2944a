# The project's Windows build, chain-loaded by Qt's toolchain file:
#   -DCMAKE_TOOLCHAIN_FILE=QT/lib/cmake/Qt6/qt.toolchain.cmake
#   -DQT_CHAINLOAD_TOOLCHAIN_FILE=<this file>
#   -DOMNIVEL_WINDOWS_LIBS=PREFIX   the cross-built hidapi, libmosquitto and GoogleTest
#   -DOMNIVEL_WINEPREFIX=DIR        the wine prefix that build-time helpers and ctest run in
# scripts/windows-build.sh passes all of them.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# try_compile projects see only what is forwarded.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES OMNIVEL_WINDOWS_LIBS OMNIVEL_WINEPREFIX)

if(OMNIVEL_WINDOWS_LIBS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${OMNIVEL_WINDOWS_LIBS})
  list(APPEND CMAKE_PREFIX_PATH ${OMNIVEL_WINDOWS_LIBS})
  # pkg-config must see the Windows libraries only, never the host's.
  set(ENV{PKG_CONFIG_LIBDIR} ${OMNIVEL_WINDOWS_LIBS}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# Programs the build runs (the artwork helper) and ctest run under wine, finding the DLLs of Qt,
# of the libraries and of the mingw runtime where they were built.
if(NOT OMNIVEL_WINEPREFIX)
  set(OMNIVEL_WINEPREFIX "$ENV{HOME}/.cache/omnivel/windows/wine-build")
endif()
set(_omnivel_dll_dirs "")
if(CMAKE_TOOLCHAIN_FILE MATCHES "/lib/cmake/Qt6/qt\\.toolchain\\.cmake$")
  get_filename_component(_omnivel_qt_prefix "${CMAKE_TOOLCHAIN_FILE}/../../../.." ABSOLUTE)
  list(APPEND _omnivel_dll_dirs "${_omnivel_qt_prefix}/bin")
endif()
if(OMNIVEL_WINDOWS_LIBS)
  list(APPEND _omnivel_dll_dirs "${OMNIVEL_WINDOWS_LIBS}/bin")
endif()
list(APPEND _omnivel_dll_dirs /usr/lib/gcc/${MINGW_TRIPLET}/12-posix /usr/${MINGW_TRIPLET}/lib)
list(JOIN _omnivel_dll_dirs ":" _omnivel_dll_path)
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;--prefix;${OMNIVEL_WINEPREFIX};--dlls;${_omnivel_dll_path}")
