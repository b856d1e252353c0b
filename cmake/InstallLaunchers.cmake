# Run by cmake --install: the command attribute-editor in bin/ and the desktop entry that runs it,
# both made in the prefix given at install time. The command is a relative link to the bundle's
# executable: the program finds its bundle, and so its name and resources, through the link.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")

set(command "${root}/bin/attribute-editor")
message(STATUS "Installing: ${command}")
file(MAKE_DIRECTORY "${root}/bin")
file(CREATE_LINK "../${bundle_executable}" "${command}" SYMBOLIC)

# Made straight in the prefix, never in the build tree: installs to two prefixes at once each get
# their own.
set(entry "${root}/share/applications/attribute-editor.desktop")
message(STATUS "Installing: ${entry}")
configure_file("${desktop_entry_template}" "${entry}" @ONLY)

# The manifest names the prefix's paths, without DESTDIR.
list(APPEND CMAKE_INSTALL_MANIFEST_FILES
    "${CMAKE_INSTALL_PREFIX}/bin/attribute-editor"
    "${CMAKE_INSTALL_PREFIX}/share/applications/attribute-editor.desktop")
