# The pointer-driven items: XY pad, keyboard, drum pad and list box. Their drops, menus and rebuilt
# rows delete components under the pointer, so they run under the sanitizers too.
vrx50_add_test(vantor_interactive_item_tests
    TESTS
        modules/vantor_gui_magic/Items/XYDraggerItemTest.cpp asan
        modules/vantor_gui_magic/Items/DrumpadKeyboardItemTest.cpp asan
        modules/vantor_gui_magic/Items/ListBoxItemTest.cpp asan
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
        modules/vantor_gui_magic/PixelProbe.cpp
    LIBRARIES vantor_gui_magic)

# The web view item: its page runs in a WebKit child copy of the test binary.
vrx50_add_test(vantor_web_browser_tests
    TESTS
        modules/vantor_gui_magic/Items/WebBrowserItemTest.cpp
    HELPERS
        modules/vantor_gui_magic/EngineFixture.cpp
    LIBRARIES vantor_gui_magic
    LOCK webkit)

# The same binary once more without a display, where the item must hold no web view: its WebKit
# child could not start, and the first address sent to it would end the process.
if(TARGET vantor_web_browser_tests)
    add_test(NAME WebBrowserItem.WithoutADisplayTheItemHoldsNoWebView.noDisplay
             COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY $<TARGET_FILE:vantor_web_browser_tests>
                     --gtest_filter=WebBrowserItem.WithoutADisplayTheItemHoldsNoWebView)
endif()

# Pictures of the six interactive element types bound to a processor's state, in
# test-output/items/; the web view's is read from the X server's screen.
find_package(X11 REQUIRED)
vrx50_add_test(vantor_interactive_item_render_tests
    TESTS
        modules/vantor_gui_magic/Items/InteractiveItemsRenderTest.cpp
    HELPERS
        modules/vantor_gui_magic/PixelProbe.cpp
        modules/vantor_gui_magic/ScreenGrab.cpp
    LIBRARIES vantor_gui_magic X11::X11)
