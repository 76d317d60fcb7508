# What `cmake --install` puts where, and the two Debian packages `cpack` makes of it
# (packaging/build-deb.sh builds them), one per install component:
#  - log, the package rizazovoz-log: the logger without a screen, the simulated ECU, their
#    man pages and the udev rule for the RUZ Interface; it needs only the C++ runtime, so
#    that a small computer in the car can log without Qt and X;
#  - gui, the package rizazovoz: the window program, its manual and man page, the menu
#    entry, its icon and AppStream data; it depends on rizazovoz-log.
# Built without the windows (a cross build for arm64), only the log component is packed.
include(GNUInstallDirs)
set(RIZAZOVOZ_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/rizazovoz)
set(RIZAZOVOZ_LOG_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/rizazovoz-log)
set(RIZAZOVOZ_DEB_ARCHITECTURE "" CACHE STRING
  "The packages' Debian architecture when it is not the build machine's (a cross build)")
# Debian 12's udev reads the rules of packages from /lib/udev/rules.d (lintian checks there).
set(RIZAZOVOZ_UDEV_RULES_DIR /lib/udev/rules.d CACHE PATH "Where the udev rule is installed")
set(packaging ${PROJECT_SOURCE_DIR}/packaging)

# The simulated ECU under a name that says whose it is.
install(PROGRAMS $<TARGET_FILE:ecusim> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME rizazovoz-ecusim
  COMPONENT log)
# install(PROGRAMS) is not stripped with the targets: the same for it.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\"
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/rizazovoz-ecusim\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()" COMPONENT log)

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
foreach(page rizazovoz-log.1 rizazovoz-ecusim.1)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT log)
endforeach()
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${packaging}/debian/copyright
  DESTINATION ${RIZAZOVOZ_LOG_DOC_DIR} COMPONENT log)
install(FILES ${packaging}/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME rizazovoz-log COMPONENT log)
install(FILES ${packaging}/70-rizazovoz.rules DESTINATION ${RIZAZOVOZ_UDEV_RULES_DIR}
  COMPONENT log)

if(TARGET rizazovoz)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/rizazovoz.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT gui)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${packaging}/debian/copyright
    DESTINATION ${RIZAZOVOZ_DOC_DIR} COMPONENT gui)
  # The manual where FindUserManual looks for it from <prefix>/bin.
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION ${RIZAZOVOZ_DOC_DIR}/help
    COMPONENT gui)
  set(PROGRAM rizazovoz)
  configure_file(${packaging}/rizazovoz.desktop.in ${PROJECT_BINARY_DIR}/packaging/rizazovoz.desktop
    @ONLY)
  # Captures and logs open in the log viewer from the desktop: their types, and an entry
  # (kept out of the menus) that opens them.
  configure_file(${packaging}/rizazovoz-viewer.desktop.in
    ${PROJECT_BINARY_DIR}/packaging/rizazovoz-viewer.desktop @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/rizazovoz.desktop
    ${PROJECT_BINARY_DIR}/packaging/rizazovoz-viewer.desktop
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications COMPONENT gui)
  install(FILES ${packaging}/rizazovoz-mime.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages RENAME rizazovoz.xml COMPONENT gui)
  install(FILES ${packaging}/org.rizazovoz.rizazovoz.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo COMPONENT gui)
  install(FILES ${PROJECT_SOURCE_DIR}/src/gui/resources/icon.png
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/256x256/apps RENAME rizazovoz.png
    COMPONENT gui)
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
set(CPACK_DEB_COMPONENT_INSTALL ON)
if(TARGET rizazovoz)
  set(CPACK_COMPONENTS_ALL log gui)
else()
  set(CPACK_COMPONENTS_ALL log)
endif()
set(CPACK_PACKAGE_NAME rizazovoz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "RizazOvoz maintainers <maintainers@users.noreply.c-seed-e645cff0.example>")
set(CPACK_DEBIAN_PACKAGE_SOURCE rizazovoz)  # both come from one source, one changelog
set(CPACK_DEBIAN_LOG_PACKAGE_NAME rizazovoz-log)
set(CPACK_DEBIAN_GUI_PACKAGE_NAME rizazovoz)
# Each description is its summary line, then the extended text in lines of at most 80
# characters.
string(JOIN "\n" CPACK_DEBIAN_LOG_DESCRIPTION
  "log an engine control unit's data through the RUZ Interface, without a screen"
  "rizazovoz-log talks to a car's engine control unit (ECU) through the RUZ"
  "Interface, an FTDI USB serial cable, and writes the data logger's CSV rows"
  "to a file or standard output: for a small computer left in the car for a drive."
  "It needs neither Qt nor a display."
  "."
  "The package also holds rizazovoz-ecusim, a simulated ECU for training and"
  "bench tests, and a udev rule that lets the user at the seat open the cable"
  "without joining a group.")
string(JOIN "\n" CPACK_DEBIAN_GUI_DESCRIPTION
  "watch and exercise an engine control unit through the RUZ Interface"
  "RizazOvoz talks to a car's engine control unit (ECU) through the RUZ Interface,"
  "an FTDI USB serial cable: a dashboard of live gauges, a data viewer, a data"
  "logger that writes CSV files, fault codes, switch states and actuator tests."
  "."
  "The logger without a screen, the simulated ECU and the cable's udev rule come"
  "with rizazovoz-log, on which this package depends.")
set(CPACK_DEBIAN_GUI_PACKAGE_DEPENDS "rizazovoz-log (= ${PROJECT_VERSION})")
# rizazovoz 1.4 was first one package that held the logger's files too: this one takes them
# over when it is installed in its place.
set(CPACK_DEBIAN_LOG_PACKAGE_REPLACES "rizazovoz (<= 1.4)")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(CMAKE_CROSSCOMPILING)
  # dpkg-shlibdeps cannot read the cross compiler's libraries: the dependencies are given.
  set(RIZAZOVOZ_LOG_DEPENDS "" CACHE STRING
    "rizazovoz-log's Depends in a cross build (packaging/build-deb.sh takes the native one's)")
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  set(CPACK_DEBIAN_LOG_PACKAGE_DEPENDS ${RIZAZOVOZ_LOG_DEPENDS})
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # dependencies from the binaries, by dpkg-shlibdeps
endif()
if(RIZAZOVOZ_DEB_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${RIZAZOVOZ_DEB_ARCHITECTURE})
endif()
# The udev rule's package puts it into effect and takes it out again.
set(CPACK_DEBIAN_LOG_PACKAGE_CONTROL_EXTRA ${packaging}/debian/postinst ${packaging}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
