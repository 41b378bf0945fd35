# cmake --install (--strip): the programs (tavolaria-recibo prints the
# commission receipt),
# the menu entry with its icon and the README. cpack -G DEB: a Debian
# package of the same, its library dependencies found by dpkg-shlibdeps
# (package dpkg-dev).
include(GNUInstallDirs)

install(TARGETS tavolaria tavolaria-setup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Private: the program finds it at ../lib/tavolaria from its own folder.
install(TARGETS impress RUNTIME DESTINATION lib/tavolaria)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tavolaria.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tavolaria.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavolaria)

set(CPACK_PACKAGE_NAME tavolaria)
set(CPACK_PACKAGE_VENDOR "Tavolaria")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mesas, pedidos e caixa de um restaurante ou bar")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavolaria controla as 80 mesas e o caixa de um restaurante ou bar: pedidos, conta com taxa de servico e couvert, fechamento no caixa, relatorios, cadastros de produtos e garcons, usuarios com direitos de acesso. Os dados ficam num banco SQLCipher cifrado.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tavolaria <tavolaria@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not seen by dpkg-shlibdeps: the fixed-pitch font of the receipts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# The engine's shell to look at the data; the archiver of the restore at start.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sqlcipher, arj")
include(CPack)
