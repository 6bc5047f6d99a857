# The Debian package of Curvix: `cpack -G DEB` in the build folder makes
# curvix_VERSION_ARCH.deb from what `cmake --install` puts under /usr. Its
# dependencies on the Qt and C++ libraries come from dpkg-shlibdeps (dpkg-dev),
# which reads them off the installed programs.
set(CPACK_PACKAGE_NAME curvix)
set(CPACK_PACKAGE_VENDOR "The Curvix developers")
set(CPACK_PACKAGE_CONTACT "The Curvix developers <curvix@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop function plotter with exact decimal values")
# The address and home page the About box shows.
set(CPACK_PACKAGE_HOMEPAGE_URL "https://curvix.example.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
# The programs go out without their debug information, which stays in the build.
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's X11 and offscreen platforms come with its libraries; a Wayland session
# wants Qt's Wayland platform, and the value labels a font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-dejavu-core")
# The long description, under the summary; CPack indents its lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Curvix plots functions of x typed as text (polynomials, trigonometric,
hyperbolic and inverse functions, logarithms, factorials and named
constants) in document windows over a grid, axes and value labels. Every
value is a fixed-point decimal with four places, so what is shown is
exactly what was computed. Its tools find values, zeroes and integrals;
pictures print, copy and export as PNG, SVG or PDF; documents are small
text files (.cvx). curvix-cli does the same without windows.")

include(CPack)
