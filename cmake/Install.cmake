# What `cmake --install` puts where, and the Debian package that CPack makes of it.
include(GNUInstallDirs)

set(SETTINGS_APP_ID com.telmo.CarrierSetup)
set(SETTINGS_ICON_SIZES 16 24 32 48 64 128 256)

install(TARGETS Settings RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES resources/${SETTINGS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/${SETTINGS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${SETTINGS_ICON_SIZES})
  install(FILES resources/icons/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${SETTINGS_APP_ID}.png)
endforeach()
install(FILES resources/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${SETTINGS_APP_ID}.svg)
install(FILES resources/Settings.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME telmo-carrier-setup)
set(CPACK_PACKAGE_VENDOR TELMO)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DIP switch assistant for the ZT-CARRIER-X carrier board")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows a photograph of the board with rings over its switch banks and, for the options chosen, how each switch must be set.")
set(CPACK_PACKAGE_CONTACT "TELMO support <support@telmo.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's Wayland plugin: without it the program needs an X server (XWayland) on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
include(CPack)
