# What `cmake --install` puts where, and the Debian package that CPack makes of it.
include(GNUInstallDirs)

set(SETTINGS_APP_ID com.telmo.CarrierSetup)
set(SETTINGS_ICON_SIZES 16 24 32 48 64 128 256)
set(SETTINGS_PACKAGE_NAME telmo-carrier-setup)
set(SETTINGS_PACKAGE_CONTACT "TELMO support <support@telmo.com>")

# The man page and the changelog are installed compressed, as Debian expects; gzip -n leaves out the
# time stamp, so the same sources give the same package.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(SETTINGS_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/doc)
set(CPACK_PACKAGE_NAME ${SETTINGS_PACKAGE_NAME})
set(CPACK_PACKAGE_CONTACT ${SETTINGS_PACKAGE_CONTACT})
configure_file(cmake/debian/changelog.in ${SETTINGS_DOC_DIR}/changelog @ONLY)
add_custom_command(
  OUTPUT ${SETTINGS_DOC_DIR}/Settings.1.gz ${SETTINGS_DOC_DIR}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/resources/Settings.1 ${SETTINGS_DOC_DIR}/Settings.1
  COMMAND ${GZIP_PROGRAM} -9nf ${SETTINGS_DOC_DIR}/Settings.1
  COMMAND ${GZIP_PROGRAM} -9nkf ${SETTINGS_DOC_DIR}/changelog
  DEPENDS resources/Settings.1 ${SETTINGS_DOC_DIR}/changelog
  VERBATIM)
add_custom_target(compressed_docs ALL DEPENDS ${SETTINGS_DOC_DIR}/Settings.1.gz ${SETTINGS_DOC_DIR}/changelog.gz)

install(TARGETS Settings RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/${SETTINGS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/${SETTINGS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The settings files' type, for file managers: shared-mime-info reads every file in mime/packages.
install(FILES resources/${SETTINGS_APP_ID}.mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME ${SETTINGS_APP_ID}.xml)
foreach(size ${SETTINGS_ICON_SIZES})
  install(FILES resources/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${SETTINGS_APP_ID}.png)
endforeach()
install(FILES resources/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${SETTINGS_APP_ID}.svg)
install(FILES ${SETTINGS_DOC_DIR}/Settings.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${SETTINGS_DOC_DIR}/changelog.gz cmake/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${SETTINGS_PACKAGE_NAME})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR TELMO)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DIP switch assistant for the ZT-CARRIER-X carrier board")
# Lines of at most 80 characters; CPack indents them as the control file wants.
set(CPACK_PACKAGE_DESCRIPTION
    "Shows a photograph of the board with rings over its switch banks and, for the\n"
    "options chosen, how each switch must be set. Settings files can be saved,\n"
    "opened and printed as a summary, also from the command line.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland plugin: without it the program needs an X server (XWayland) on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
include(CPack)
