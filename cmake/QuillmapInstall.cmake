# `cmake --install`: the program, its assets, and what a Linux desktop needs to list and start
# it (a .desktop entry, the icon in the hicolor sizes, AppStream metadata). `scripts/package`
# turns the same layout into a .deb with CPack.
if(EMSCRIPTEN)
  return()
endif()
include(GNUInstallDirs)

set(QUILLMAP_APP_ID "org.quillmap.Quillmap")
set(QUILLMAP_ASSETS_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/quillmap/assets")
# The program finds the assets relative to its own folder, so the prefix may be moved.
file(RELATIVE_PATH quillmap_assets_from_bin "/prefix/${CMAKE_INSTALL_BINDIR}"
     "/prefix/${QUILLMAP_ASSETS_INSTALL_DIR}")
target_compile_definitions(quillmap_app PRIVATE
  QUILLMAP_INSTALLED_ASSETS_DIR="${quillmap_assets_from_bin}")

install(TARGETS quillmap RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/" DESTINATION "${QUILLMAP_ASSETS_INSTALL_DIR}")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/${QUILLMAP_APP_ID}.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PROJECT_SOURCE_DIR}/packaging/${QUILLMAP_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
foreach(size 16 32 48 64 128 256 512)
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/icons/hicolor/${size}x${size}/apps/quillmap.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${QUILLMAP_APP_ID}.png")
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/NOTICE" DESTINATION "${CMAKE_INSTALL_DOCDIR}")

# The Debian package: its dependencies are Debian's runtime packages of the libraries the
# program links, and the CJK font the game draws its texts with.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quillmap")
set(CPACK_PACKAGE_VENDOR "Quillmap")
set(CPACK_PACKAGE_CONTACT "Quillmap maintainers <maintainers@quillmap.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Minesweeper on boards shaped like the nations of the world")
set(CPACK_PACKAGE_DESCRIPTION
    "Scroll and zoom a world map, pick a nation and clear its board at Easy, Hard or Crazy. "
    "English, Japanese and Korean.")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}/package")
include(CPack)
