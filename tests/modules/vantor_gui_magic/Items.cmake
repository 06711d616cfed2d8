# Items: the value, button and pointer-driven items, the equaliser and MIDI-learn items (fed and
# mapped from other threads: also under ThreadSanitizer), and pictures of the embedded layouts and
# of the interactive element types (test-output/items; the web view's is read from the X server's
# screen, so that test wants a display although it carries no label).
vrx50_add_test(vantor_item_tests
    TESTS
        modules/vantor_gui_magic/Items/DrumpadKeyboardItemTest.cpp asan
        modules/vantor_gui_magic/Items/EmbeddedLayoutsRenderTest.cpp
        modules/vantor_gui_magic/Items/EqComponentItemTest.cpp asan tsan
        modules/vantor_gui_magic/Items/ImageButtonItemTest.cpp asan
        modules/vantor_gui_magic/Items/InteractiveItemsRenderTest.cpp
        modules/vantor_gui_magic/Items/LabelItemTest.cpp asan
        modules/vantor_gui_magic/Items/ListBoxItemTest.cpp asan
        modules/vantor_gui_magic/Items/MidiLearnItemTest.cpp asan tsan
        modules/vantor_gui_magic/Items/ProgressBarItemTest.cpp asan
        modules/vantor_gui_magic/Items/RadioButtonHandlerTest.cpp asan
        modules/vantor_gui_magic/Items/SliderItemTest.cpp asan
        modules/vantor_gui_magic/Items/TextButtonComboBoxTest.cpp asan
        modules/vantor_gui_magic/Items/ToggleButtonItemTest.cpp asan
        modules/vantor_gui_magic/Items/XYDraggerItemTest.cpp asan
    LIBRARIES vantor_test_support vrx50_platform vrx50_resources)

# The web view item: its page runs in a WebKit child copy of the test binary. WebKit children share
# the user's WebKit folders: one test program starts them at a time (LOCK webkit).
vrx50_add_test(vantor_web_browser_tests
    TESTS
        modules/vantor_gui_magic/Items/WebBrowserItemTest.cpp
    LIBRARIES vantor_test_support
    LOCK webkit)

# The same binary once more without a display, where the item must hold no web view: its WebKit
# child could not start, and the first address sent to it would end the process.
if(TARGET vantor_web_browser_tests)
    add_test(NAME WebBrowserItem.WithoutADisplayTheItemHoldsNoWebView.noDisplay
             COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY $<TARGET_FILE:vantor_web_browser_tests>
                     --gtest_filter=WebBrowserItem.WithoutADisplayTheItemHoldsNoWebView)
endif()
