# What the engine's tests share, compiled once: the engine fixture and its test item, the pixel
# probe, the X screen grab, the button harness, and the X window lists and private X servers of
# tests/support. The header-only helpers beside them (PeerMouse.h, TestProcessor.h,
# Items/DesktopSession.h) come with its include path. A test program of the engine links
# vantor_test_support and nothing else of the engine.
add_library(vantor_test_support STATIC
    modules/vantor_gui_magic/EngineFixture.cpp
    modules/vantor_gui_magic/PixelProbe.cpp
    modules/vantor_gui_magic/ScreenGrab.cpp
    modules/vantor_gui_magic/Items/ButtonItemHarness.cpp
    support/DisplayWindows.cpp
    support/PrivateXServer.cpp)
target_link_libraries(vantor_test_support PUBLIC vantor_gui_magic vrx50_test_support X11::X11)
