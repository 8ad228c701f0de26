# What `cmake --install` puts where on a Linux desktop: the program and its
# libraries, its desktop entry, icon and AppStream metadata under the
# application id, and the copyright files of the fonts the program carries
# among its resources.
install(TARGETS quillory quillory_ui quillory_core quillory_platform
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${QUILLORY_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${QUILLORY_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${QUILLORY_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${QUILLORY_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(DIRECTORY ${CMAKE_BINARY_DIR}/src/bundled-fonts/Fonts/licenses/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillory/fonts OPTIONAL)
