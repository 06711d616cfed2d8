#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <array>
#include <random>
#include <thread>
#include <vector>

// JUCE's string pool as we patch it (see patches/): its strings are kept in a hash map keyed by
// their bytes instead of a sorted array, which made every new name move all the names after it. The pool must still answer
// as it did: one shared string per text, whichever form the text comes in, and a garbage collection
// that frees only the strings nothing else holds. How fast it grows is build/bench's
// state_restore_bench.
namespace
{
    /** The address of a string's text: equal for two strings that share one. */
    const void* textOf (const juce::String& s)
    {
        return s.getCharPointer().getAddress();
    }

    /** The text in every form the pool takes it, each pooled. */
    std::array<juce::String, 4> pooledInEveryForm (juce::StringPool& pool, const juce::String& text)
    {
        // The start-and-end form reads a range inside a longer text, as an XML parser hands it.
        const auto inside = "<" + text + ">";
        const auto start = inside.getCharPointer() + 1;

        return { pool.getPooledString (text),
                 pool.getPooledString (text.toRawUTF8()),
                 pool.getPooledString (juce::StringRef (text)),
                 pool.getPooledString (start, start + text.length()) };
    }

    juce::String nameOf (int number)
    {
        return "name" + juce::String (number);
    }
}

// A start-and-end range that runs past a null stops there, as a String made from it does, and finds
// the string held for the text before the null.
TEST (JuceStringPool, ARangeStopsAtANullInsideIt)
{
    juce::StringPool pool;
    const auto held = pool.getPooledString ("colour");
    const char withTail[] = "colour\0tail";
    const auto cut = pool.getPooledString (juce::CharPointer_UTF8 (withTail), juce::CharPointer_UTF8 (withTail + sizeof (withTail) - 1));

    EXPECT_EQ (cut, "colour");
    EXPECT_EQ (textOf (cut), textOf (held));
}

// Texts that sort next to each other (one a start of another, the empty text, text beyond ASCII),
// then many names in a random order: each text has one pooled string, in every form, and the
// second time it is asked for too.
TEST (JuceStringPool, EachTextHasOneSharedStringInEveryForm)
{
    juce::StringPool pool;
    std::vector<juce::String> texts { "", "a", "ab", "abc", "b", "B", "nam", "name", "names",
                                      juce::String (juce::CharPointer_UTF8 ("gr\xc3\xbc\xc3\x9f")),
                                      juce::String (juce::CharPointer_UTF8 ("\xe5\xa2\x9e\xe7\x9b\x8a")) };

    for (int i = 0; i < 2000; ++i)
        texts.push_back (nameOf (i));

    std::shuffle (texts.begin() + 11, texts.end(), std::mt19937 (20261217));

    std::vector<juce::String> first;

    for (const auto& text : texts)
    {
        const auto forms = pooledInEveryForm (pool, text);
        first.push_back (forms[0]);

        for (const auto& pooled : forms)
        {
            ASSERT_EQ (pooled, text);
            ASSERT_EQ (textOf (pooled), textOf (forms[0])) << text;
        }
    }

    for (size_t i = 0; i < texts.size(); ++i)
    {
        for (const auto& pooled : pooledInEveryForm (pool, texts[i]))
            ASSERT_EQ (textOf (pooled), textOf (first[i])) << texts[i];

        for (size_t j = i + 1; j < std::min (texts.size(), i + 3); ++j)
            ASSERT_NE (textOf (first[i]), textOf (first[j])) << texts[i] << " and " << texts[j];
    }
}

// A collection keeps the strings someone holds, as they were, and lets go of the rest: a string the
// pool let go is pooled afresh from the text asked with, which it then shares.
TEST (JuceStringPool, GarbageCollectionKeepsTheHeldStringsAndFreesTheRest)
{
    juce::StringPool pool;
    std::vector<juce::String> held;

    for (int i = 0; i < 3000; ++i)
    {
        auto pooled = pool.getPooledString (nameOf (i));

        if (i % 3 == 0)
            held.push_back (pooled);
    }

    pool.garbageCollect();

    for (int i = 0; i < 3000; ++i)
    {
        const auto text = nameOf (i);
        const auto pooled = pool.getPooledString (text);
        ASSERT_EQ (pooled, text);

        if (i % 3 == 0)
        {
            EXPECT_EQ (textOf (pooled), textOf (held[static_cast<size_t> (i / 3)])) << text << " was held";
            EXPECT_EQ (pooled.getReferenceCount(), 3) << text << ": the pool, the holder and this test";
        }
        else
        {
            EXPECT_EQ (textOf (pooled), textOf (text)) << text << " was held by the pool alone";
        }
    }

    // With nothing held any more a collection frees every string (which the sanitizers watch), and
    // the pool still answers.
    held.clear();
    pool.garbageCollect();
    EXPECT_EQ (pool.getPooledString (nameOf (0)), nameOf (0));
}

// Threads pool overlapping names while one collects: every answer is its text, and the strings
// each thread holds of one name are one string.
TEST (JuceStringPool, ThreadsShareThePoolWhileItCollects)
{
    juce::StringPool pool;
    constexpr int threadCount = 4, names = 500;
    std::vector<std::vector<juce::String>> results (threadCount);
    std::vector<std::thread> threads;

    for (int t = 0; t < threadCount; ++t)
        threads.emplace_back ([&pool, &results, t]
        {
            auto& mine = results[static_cast<size_t> (t)];

            for (int round = 0; round < 4; ++round)
                for (int i = 0; i < names; ++i)
                {
                    const auto number = (i * (t + 1) + round) % names;
                    auto pooled = pool.getPooledString (nameOf (number));

                    if (round == 0)
                        mine.push_back (pooled);

                    if (t == 0 && i % 50 == 0)
                        pool.garbageCollect();
                }
        });

    for (auto& thread : threads)
        thread.join();

    std::vector<const void*> textOfName (names, nullptr);

    for (int t = 0; t < threadCount; ++t)
        for (int i = 0; i < names; ++i)
        {
            const auto number = (i * (t + 1)) % names;
            const auto& pooled = results[static_cast<size_t> (t)][static_cast<size_t> (i)];
            ASSERT_EQ (pooled, nameOf (number));

            auto& shared = textOfName[static_cast<size_t> (number)];

            if (shared == nullptr)
                shared = textOf (pooled);

            ASSERT_EQ (textOf (pooled), shared) << nameOf (number) << " in thread " << t;
        }
}
