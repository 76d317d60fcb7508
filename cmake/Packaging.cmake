# What `cmake --install` puts where, and the Debian package `cpack` makes of it
# (packaging/build-deb.sh builds it): the programs, the manual, the man pages, the menu entry,
# its icon and AppStream data, and the udev rule for the RUZ Interface.
include(GNUInstallDirs)
set(RIZAZOVOZ_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/rizazovoz)
# Debian 12's udev reads the rules of packages from /lib/udev/rules.d (lintian checks there).
set(RIZAZOVOZ_UDEV_RULES_DIR /lib/udev/rules.d CACHE PATH "Where the udev rule is installed")
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

# The simulated ECU under a name that says whose it is.
install(PROGRAMS $<TARGET_FILE:ecusim> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME rizazovoz-ecusim)
# install(PROGRAMS) is not stripped with the targets: the same for it.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/rizazovoz-ecusim\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

# Man pages and the package's changelog, compressed as Debian wants them: gzip -9n, no name
# nor time stamp inside.
find_program(GZIP gzip REQUIRED)
set(compressed)
foreach(page rizazovoz.1 rizazovoz-log.1 rizazovoz-ecusim.1)
  list(APPEND man_sources man/${page})
endforeach()
foreach(source ${man_sources} debian/changelog)
  get_filename_component(name ${source} NAME)
  set(output ${PROJECT_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP} -9nc ${packaging}/${source} > ${output}
    DEPENDS ${packaging}/${source})
  list(APPEND compressed ${output})
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${compressed})
foreach(page rizazovoz.1 rizazovoz-log.1 rizazovoz-ecusim.1)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${packaging}/debian/copyright
  DESTINATION ${RIZAZOVOZ_DOC_DIR})
install(FILES ${packaging}/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME rizazovoz)
install(FILES ${packaging}/70-rizazovoz.rules DESTINATION ${RIZAZOVOZ_UDEV_RULES_DIR})

if(TARGET rizazovoz)
  # The manual where FindUserManual looks for it from <prefix>/bin.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION ${RIZAZOVOZ_DOC_DIR}/help)
  set(PROGRAM rizazovoz)
  configure_file(${packaging}/rizazovoz.desktop.in ${PROJECT_BINARY_DIR}/packaging/rizazovoz.desktop
    @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/rizazovoz.desktop
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${packaging}/org.rizazovoz.rizazovoz.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/src/gui/resources/icon.png
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/256x256/apps RENAME rizazovoz.png)
endif()

# The version is said in three places besides project(): the newest entries of the package's
# changelog and of the AppStream releases must name it.
file(STRINGS ${packaging}/debian/changelog changelog_top LIMIT_COUNT 1)
file(STRINGS ${packaging}/org.rizazovoz.rizazovoz.metainfo.xml newest_release
  REGEX "<release " LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^rizazovoz \\(${PROJECT_VERSION}\\) "
   OR NOT newest_release MATCHES "version=\"${PROJECT_VERSION}\"")
  message(FATAL_ERROR "packaging/debian/changelog and the AppStream releases must start with "
                      "version ${PROJECT_VERSION}, as project() says")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rizazovoz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "RizazOvoz maintainers <maintainers@users.noreply.c-seed-e645cff0.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "watch and exercise an engine control unit through the RUZ Interface")
# The extended description, in lines of at most 80 characters.
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "RizazOvoz talks to a car's engine control unit (ECU) through the RUZ Interface,"
  "an FTDI USB serial cable: a dashboard of live gauges, a data viewer, a data"
  "logger that writes CSV files, fault codes, switch states and actuator tests."
  "."
  "The package also holds rizazovoz-log, the logger without a screen, and"
  "rizazovoz-ecusim, a simulated ECU for training and bench tests. Its udev rule"
  "lets the user at the seat open the cable without joining a group.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # dependencies from the binaries, by dpkg-shlibdeps
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${packaging}/debian/postinst ${packaging}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
