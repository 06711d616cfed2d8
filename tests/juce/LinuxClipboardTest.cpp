// JUCE's X11 clipboard as we patch it (see patches/): text that another X client offers is read as
// UTF-8 only when it is valid UTF-8 (else as an empty text), and "STRING" selections as Latin-1.
// Another client in this process owns both selections and answers with fixed bytes. Needs a
// display (tools/run-tests.sh starts Xvfb).

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <string>
#include <thread>

namespace
{
    /** An X client of its own that owns CLIPBOARD and PRIMARY and answers requests for one target
        type with fixed bytes (every other target is refused), from its own thread.
    */
    class SelectionOwner
    {
    public:
        SelectionOwner (bool offerAsUtf8, std::string bytesToOffer)
            : display (XOpenDisplay (nullptr)), bytes (std::move (bytesToOffer))
        {
            // Without a display no thread is started and no window made: isOpen() then answers
            // false, and the destructor has nothing to join or close.
            if (display == nullptr)
                return;

            type = offerAsUtf8 ? XInternAtom (display, "UTF8_STRING", False) : XA_STRING;
            window = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);

            for (const auto selection : { XInternAtom (display, "CLIPBOARD", False), XA_PRIMARY })
                XSetSelectionOwner (display, selection, window, CurrentTime);

            // The server has handled both ownership requests once this returns, so a paste made
            // right after construction finds this owner. The thread starts last because it reads
            // `type` and, until it is joined, is the one user of the connection.
            XSync (display, False);
            answering = std::thread ([this] { answerRequests(); });
        }

        ~SelectionOwner()
        {
            // Set before the join, or the thread would never leave its loop. The window and the
            // connection go only after it has ended, since it may still be answering through them.
            stop = true;

            if (answering.joinable())
                answering.join();

            if (display != nullptr)
            {
                XDestroyWindow (display, window);
                XCloseDisplay (display);
            }
        }

        bool isOpen() const noexcept    { return display != nullptr; }

    private:
        void answerRequests()
        {
            while (! stop)
            {
                // XNextEvent blocks on an empty queue, so it is called only for events already
                // pending; that way the thread gets back to look at `stop`.
                while (XPending (display) > 0)
                {
                    XEvent event;
                    XNextEvent (display, &event);

                    if (event.type == SelectionRequest)
                        answer (event.xselectionrequest);
                }

                std::this_thread::sleep_for (std::chrono::milliseconds (1));
            }
        }

        void answer (const XSelectionRequestEvent& request)
        {
            XSelectionEvent reply {};
            reply.type = SelectionNotify;
            reply.display = display;
            reply.requestor = request.requestor;
            reply.selection = request.selection;
            reply.target = request.target;
            reply.time = request.time;
            // None tells the requestor that the conversion was refused, and it stays so unless the
            // target matches below.
            reply.property = None;

            if (request.target == type && request.property != None)
            {
                // Format 8 counts single bytes, and the length is passed explicitly, so the offer
                // with a zero byte in it arrives whole. The property is written before the
                // notification goes out, as the requestor reads it on being told.
                XChangeProperty (display, request.requestor, request.property, type, 8, PropModeReplace,
                                 reinterpret_cast<const unsigned char*> (bytes.data()), static_cast<int> (bytes.size()));
                reply.property = request.property;
            }

            auto event = XEvent {};
            event.xselection = reply;
            XSendEvent (display, request.requestor, False, NoEventMask, &event);
            XFlush (display);
        }

        Display* const display;
        const std::string bytes;
        Atom type = None;
        Window window = 0;
        // Written by the destroying thread while the answering one reads it.
        std::atomic<bool> stop { false };
        std::thread answering;
    };

    struct OfferedText
    {
        const char* what;
        bool asUtf8;
        std::string bytes;
        juce::String expected;
    };

    const juce::String latinSmallEWithAcute = juce::String::charToString (0xe9);
}

TEST (LinuxClipboard, TextFromAnotherClientIsReadOnlyInItsOwnEncoding)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "needs a display";

    // The lead byte e2 announces three bytes but only two are there; f4 90 80 80 works out as
    // 0x110000, one past the last code. "ab\x80" is split from "cd" because the hex escape would
    // take in those letters as digits. The explicit length 5 (2 + 1 + 2) keeps the bytes after the
    // zero, which would otherwise end the string.
    const OfferedText cases[] = {
        { "valid UTF-8",                    true,  "gr\xc3\xbc\xc3\x9f", juce::String (juce::CharPointer_UTF8 ("gr\xc3\xbc\xc3\x9f")) },
        { "a stray continuation byte",      true,  "ab\x80" "cd",        {} },
        { "a lead byte without its rest",   true,  "abc\xe2\x82",        {} },
        { "a five-byte lead",               true,  "ab\xf8\x88\x80\x80\x80", {} },
        { "a six-byte lead",                true,  "\xfc\x84\x80\x80\x80\x80", {} },
        { "a code above U+10FFFF",          true,  "\xf4\x90\x80\x80",   {} },
        { "bytes after a zero byte",        true,  std::string ("ok\0\xff\xfe", 5), "ok" },
        { "Latin-1 as STRING",              false, "caf\xe9",            "caf" + latinSmallEWithAcute },
        { "Latin-1 high bytes as STRING",   false, "\xff\xa0",           juce::String::charToString (0xff) + juce::String::charToString (0xa0) },
    };

    for (const auto& offered : cases)
    {
        SCOPED_TRACE (offered.what);

        // A new owner for each case, gone at the end of the round. It answers from its own thread
        // because this one is busy waiting in getTextFromClipboard().
        const SelectionOwner owner (offered.asUtf8, offered.bytes);
        ASSERT_TRUE (owner.isOpen());

        const auto text = juce::SystemClipboard::getTextFromClipboard();
        EXPECT_EQ (text, offered.expected);
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), static_cast<int> (text.getNumBytesAsUTF8())));
    }
}
