# The real program on a virtual display of its own; needs Xlib to find and close its window.
find_package(X11)
if(X11_FOUND)
    vbc_add_test(test_realwindow SOURCES test_realwindow.cpp testsupport.h LIBS vbc_platform X11::X11)
    target_compile_definitions(test_realwindow PRIVATE
        VBC_PROGRAM="$<TARGET_FILE:velmora-batch-compiler>")
    add_dependencies(test_realwindow velmora-batch-compiler)
    set_tests_properties(test_realwindow PROPERTIES TIMEOUT 120)
else()
    message(WARNING "Xlib not found (libx11-dev): the real-window test is left out")
endif()
