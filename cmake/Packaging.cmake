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
# The maintainer's address, named here only: the package, its copyright
# file and its changelog take it from here.
set(TAVOLARIA_MAINTAINER "Equipe Tavolaria <tavolaria@tavolaria.com.br>")
set(packaging ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${packaging}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${packaging}/changelog @ONLY)
# Debian keeps changelogs (changelog.gz: a native package) and manual pages
# compressed, reproducibly (-n: no time stamp).
file(MAKE_DIRECTORY ${packaging}/man)
execute_process(COMMAND gzip -9nc ${packaging}/changelog
                OUTPUT_FILE ${packaging}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
# The pages in English where man looks first, and in Portuguese, the
# program's own language, where a pt_BR locale looks.
foreach(lang en pt_BR)
  set(source ${PROJECT_SOURCE_DIR}/packaging/man)
  set(target ${packaging}/man)
  set(destination ${CMAKE_INSTALL_MANDIR}/man1)
  if(NOT lang STREQUAL en)
    string(APPEND source /${lang})
    string(APPEND target /${lang})
    set(destination ${CMAKE_INSTALL_MANDIR}/${lang}/man1)
  endif()
  file(MAKE_DIRECTORY ${target})
  set(manual_pages)
  foreach(page tavolaria tavolaria-setup tavolaria-recibo)
    execute_process(COMMAND gzip -9nc ${source}/${page}.1 OUTPUT_FILE ${target}/${page}.1.gz
                    COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND manual_pages ${target}/${page}.1.gz)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source}/${page}.1)
  endforeach()
  install(FILES ${manual_pages} DESTINATION ${destination})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/guia-do-usuario.md ${packaging}/copyright
              ${packaging}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tavolaria)

set(CPACK_PACKAGE_NAME tavolaria)
set(CPACK_PACKAGE_VENDOR "Tavolaria")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Mesas, pedidos e caixa de um restaurante ou bar")
set(CPACK_PACKAGE_DESCRIPTION
    "Tavolaria controla as 80 mesas e o caixa de um restaurante ou bar: pedidos,\nconta com taxa de serviço e couvert, fechamento no caixa, relatórios,\ncadastros de produtos e garçons, usuários com direitos de acesso. Os dados\nficam num banco SQLCipher cifrado ou num servidor PostgreSQL.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVOLARIA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps finds the libraries linked (libqrencode4 among them).
# Not seen by dpkg-shlibdeps: the fixed-pitch font of the receipts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# The engine's shell to look at the data; the archiver of the restore at start.
# Printing goes through the print server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "sqlcipher, arj")
include(CPack)
