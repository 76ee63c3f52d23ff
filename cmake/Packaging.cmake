# The Debian package, made by "cpack -G DEB" in the build folder
# (scripts/make-package.sh): etikor_<version>_<arch>.deb holding what
# "cmake --install" installs, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME etikor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Etikor developers")
set(CPACK_PACKAGE_CONTACT "The Etikor developers <etikor@etikor.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "print sheets of small labels")
set(CPACK_PACKAGE_DESCRIPTION
  "Etikor prints sheets of small labels, such as price tags and
material-number stickers. The label texts come from plain comma-separated
label files, one label per field, or from a spreadsheet's product list
through templates; Etikor lays them out in a grid of equal cells on a
sheet, each with the same logo and title and its own text and barcode.
The screen, the print preview, the printer and the PDF and PNG exports
paint through the same code, so what is shown is what prints. Exports and
printing also run from the command line, without a display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from the binary; the rest is what Etikor looks for at
# run time: a font with Chinese (WenQuanYi Micro Hei first, Noto Sans CJK
# next, see ChineseFaces()), without which labels show empty boxes, and
# Qt's own translations for its file, print and message dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups, cups-client")

include(CPack)
