# Where `cmake --install` puts the program, and the .deb that CPack builds from it.
include(GNUInstallDirs)

install(TARGETS kurvix RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The helper that reads old Access files in a process of its own; the program finds it beside its folder.
install(TARGETS kurvix-jet RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kurvix)
# The compilers' names and versions (.comment) are no part of an installed program, as in Debian's
# own packages; taken out once the two are installed (and stripped, for the package).
find_program(OBJCOPY_PROGRAM NAMES ${CMAKE_OBJCOPY} objcopy REQUIRED)
install(CODE "
  foreach(installed ${CMAKE_INSTALL_BINDIR}/kurvix ${CMAKE_INSTALL_LIBEXECDIR}/kurvix/kurvix-jet)
    execute_process(COMMAND \"${OBJCOPY_PROGRAM}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${installed}\"
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR \"objcopy failed on \${installed}\")
    endif()
  endforeach()")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VESK_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VESK_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${VESK_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/${VESK_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${VESK_APP_ID}.xml)
# The manual page and the changelog go in compressed as Debian's norms ask (gzip -n: no time stamp).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(VESK_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
foreach(doc kurvix.1 changelog)
  add_custom_command(OUTPUT ${VESK_PACKAGING_OUT}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VESK_PACKAGING_OUT}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/debian/${doc} > ${VESK_PACKAGING_OUT}/${doc}.gz
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/${doc} VERBATIM)
endforeach()
add_custom_target(packaging_docs ALL DEPENDS ${VESK_PACKAGING_OUT}/kurvix.1.gz ${VESK_PACKAGING_OUT}/changelog.gz)
add_dependencies(kurvix packaging_docs)
install(FILES ${VESK_PACKAGING_OUT}/kurvix.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VESK_PACKAGING_OUT}/changelog.gz ${CMAKE_CURRENT_LIST_DIR}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kurvix)
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/${size}x${size}/${VESK_APP_ID}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kurvix)
set(CPACK_PACKAGE_VENDOR "Vesk Fonder")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Vesk Fonder: dagskurser och kurvor för premiepensionens fonder")
set(CPACK_PACKAGE_DESCRIPTION
    "Ett svenskt program där du för register över fonderna i ditt\n\
premiepensionskonto, skriver in varje fonds kurs dag för dag eller\n\
läser in en kurshistorik från CSV, och följer varje innehav som en\n\
kurva över förändringen sedan startkursen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vesk Fonder <kurvix@veskfonder.se>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The Qt 6 libraries (and mdbtools' and libcsv's, when linked) come from dpkg-shlibdeps;
# what is loaded at run time rather than linked is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-utils opens the notes, the log and the help (xdg-open).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-liberation2, qt6-translations-l10n, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
