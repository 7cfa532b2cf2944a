# The Windows programs as a folder of their own: the programs at its top with Qt's DLLs and
# plugins, hidapi, libmosquitto, the mingw runtime and the manual beside them, packed by CPack as
# an NSIS installer (omnivel-VERSION-win64.exe) and as a portable zip (omnivel-VERSION-win64.zip).
#   OMNIVEL_WINDOWS_MANUAL  a built manual (en.html, nl.html, pictures/) to put in manual/

set(OMNIVEL_WINDOWS_MANUAL "" CACHE PATH "A built manual folder (en.html, nl.html, pictures/) to ship")

get_target_property(omnivel_qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(omnivel_qt_bin "${omnivel_qt_core}" DIRECTORY)
get_filename_component(omnivel_qt_prefix "${omnivel_qt_bin}" DIRECTORY)
foreach(module Core Gui Widgets Network)
  install(FILES ${omnivel_qt_bin}/Qt6${module}.dll DESTINATION .)
endforeach()
# windows: the window; offscreen: omnivel-cli's chart; the style, the picture readers and TLS.
install(FILES ${omnivel_qt_prefix}/plugins/platforms/qwindows.dll ${omnivel_qt_prefix}/plugins/platforms/qoffscreen.dll
        DESTINATION platforms)
install(FILES ${omnivel_qt_prefix}/plugins/styles/qwindowsvistastyle.dll DESTINATION styles)
install(DIRECTORY ${omnivel_qt_prefix}/plugins/imageformats/ DESTINATION imageformats FILES_MATCHING PATTERN "*.dll")
install(FILES ${omnivel_qt_prefix}/plugins/tls/qschannelbackend.dll DESTINATION tls)

foreach(library hidapi mosquitto)
  install(FILES ${OMNIVEL_WINDOWS_LIBS}/bin/lib${library}.dll DESTINATION .)
endforeach()
foreach(runtime libstdc++-6.dll libgcc_s_seh-1.dll)
  install(FILES /usr/lib/gcc/${MINGW_TRIPLET}/12-posix/${runtime} DESTINATION .)
endforeach()
install(FILES /usr/${MINGW_TRIPLET}/lib/libwinpthread-1.dll DESTINATION .)

if(OMNIVEL_WINDOWS_MANUAL)
  install(DIRECTORY ${OMNIVEL_WINDOWS_MANUAL}/ DESTINATION manual)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/CREDITS.md DESTINATION .)
# The DLLs copied in carry their debug information (libstdc++ alone 20 MB of it).
install(CODE "
  file(GLOB_RECURSE omnivel_dlls \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.dll\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*.exe\")
  foreach(dll IN LISTS omnivel_dlls)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"cannot strip \${dll}\")
    endif()
  endforeach()")

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Omnivel)
set(CPACK_PACKAGE_VENDOR Varnholt)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "PC program of the Omnivel home-automation controller")
set(CPACK_PACKAGE_FILE_NAME omnivel-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Omnivel)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Omnivel)
set(CPACK_NSIS_PACKAGE_NAME "Omnivel ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/omnivel.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/packaging/windows/omnivel.ico)
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# The installer's own script (a choice of current user or all users).
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
# The zip unpacks into a folder of its own; a portable install keeps the house beside the program.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
