# Packages made from the build tree with cpack: on Linux a Debian package
# (cpack -G DEB), elsewhere an archive of the install tree.
#
# The Debian package's dependencies are found by dpkg-shlibdeps from the
# libraries the executables link; the Qt plugins they load at run time (the
# SQLite driver, the platform plugins) are named here, since no link shows them.

set(CPACK_PACKAGE_NAME quorimet)
set(CPACK_PACKAGE_VENDOR Mireva)
set(CPACK_PACKAGE_CONTACT "Mireva <quorimet@mireva.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "software project size, effort and cost estimation")
set(CPACK_PACKAGE_HOMEPAGE_URL ${QUORIMET_WEBSITE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION
    "Quorimet estimates the size, effort, duration, cost, staffing and maintenance
effort of software projects with COCOMO, COCOMO-II, function, data, object,
use-case and test points and error-based size. It keeps any number of projects
in an embedded SQLite database, imports measurement files, exchanges projects
and productivity experience as XML, prints reports and produces task plans.
.
The command-line companion quorimet-cli runs the same calculations from
scripts.")

if(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins")
  # The reports' stand-in for Arial, the archiver of the compressed export and
  # the readers of the PDF reports.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, arj")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "poppler-utils")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

  # Debian's changelog and copyright file, compressed as Debian wants them.
  find_program(QUORIMET_GZIP gzip)
  if(QUORIMET_GZIP)
    set(changelog ${CMAKE_BINARY_DIR}/debian/changelog.gz)
    add_custom_command(
      OUTPUT ${changelog}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/debian
      COMMAND ${QUORIMET_GZIP} -9 -n -c ${CMAKE_CURRENT_LIST_DIR}/debian/changelog > ${changelog}
      DEPENDS ${CMAKE_CURRENT_LIST_DIR}/debian/changelog
      VERBATIM)
    add_custom_target(quorimet_changelog ALL DEPENDS ${changelog})
    install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  set(CPACK_GENERATOR ZIP)
endif()

include(CPack)
