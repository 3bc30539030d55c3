# The real program on a virtual display of its own; needs Xlib to find and close its window.
if(NOT WIN32)
    find_package(X11)
endif()
if(WIN32)
    # On the desktop that the Windows suites run on.
    vbc_add_test(test_realwindow SOURCES test_realwindow.cpp testsupport.h LIBS vbc_platform)
    add_dependencies(test_realwindow velmora-batch-compiler)
    set_tests_properties(test_realwindow PROPERTIES TIMEOUT 300)
elseif(X11_FOUND)
    vbc_add_test(test_realwindow SOURCES test_realwindow.cpp testsupport.h xsupport.h LIBS vbc_platform X11::X11)
    target_compile_definitions(test_realwindow PRIVATE
        VBC_PROGRAM="$<TARGET_FILE:velmora-batch-compiler>")
    add_dependencies(test_realwindow velmora-batch-compiler)
    set_tests_properties(test_realwindow PROPERTIES TIMEOUT 300)
else()
    message(WARNING "Xlib not found (libx11-dev): the real-window test is left out")
endif()

# The windows under a real window manager, openbox, on a virtual display of their own; skipped where
# Xvfb, openbox or xdotool is not installed.
if(WIN32)
    vbc_add_skipped(test_windowmanager "asks an X11 window manager what the windows asked it for")
    vbc_add_skipped(test_missingprograms "runs the Linux suites that need a virtual display")
elseif(X11_FOUND)
    vbc_add_test(test_windowmanager SOURCES test_windowmanager.cpp mainwindowsupport.h testsupport.h xsupport.h
                 LIBS vbc_ui X11::X11)
    set_tests_properties(test_windowmanager PROPERTIES TIMEOUT 180 SKIP_REGULAR_EXPRESSION "${VBC_SKIPPED}")
    # Those suites skip where a program they need is missing, and fail where it is there but does not
    # come up.
    vbc_add_test(test_missingprograms SOURCES test_missingprograms.cpp testsupport.h LIBS vbc_platform)
    target_compile_definitions(test_missingprograms PRIVATE
        VBC_STANDIN_TOOL="$<TARGET_FILE:standin_tool>"
        VBC_WINDOWMANAGER_SUITE="$<TARGET_FILE:test_windowmanager>"
        VBC_TERMINAL_SUITE="$<TARGET_FILE:test_terminal>"
        VBC_TOOLFLOOD_SUITE="$<TARGET_FILE:test_toolflood>"
        VBC_SKIPPED="${VBC_SKIPPED}")
    add_dependencies(test_missingprograms standin_tool test_windowmanager test_terminal test_toolflood)
    set_tests_properties(test_missingprograms PROPERTIES TIMEOUT 600 SKIP_REGULAR_EXPRESSION "${VBC_SKIPPED}")
endif()
