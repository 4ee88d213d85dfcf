# Each program prints its name and the version project() sets, and exits 0, without a
# display: varned answers before it opens any window.
set(VARN_EXPECT_OUTPUT bash ${CMAKE_CURRENT_SOURCE_DIR}/support/expect-output.sh)
add_test(NAME version.varned-cli
         COMMAND ${VARN_EXPECT_OUTPUT} "varned-cli ${PROJECT_VERSION}" $<TARGET_FILE:varned-cli> --version)
if(VARN_BUILD_UI)
  add_test(NAME version.varned
           COMMAND ${VARN_EXPECT_OUTPUT} "varned ${PROJECT_VERSION}" $<TARGET_FILE:varned> --version)
  set_tests_properties(version.varned PROPERTIES ENVIRONMENT_MODIFICATION
    "QT_QPA_PLATFORM=unset:;DISPLAY=unset:;WAYLAND_DISPLAY=unset:")
endif()
