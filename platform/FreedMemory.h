#pragma once

/** The heap's freed memory handed back to the system. A program whose memory peaks once (an image
    decoded at its stored size and then let go, a finished download's thread) keeps that peak
    resident otherwise: the C library holds freed pages for later allocations, and a thread's arena
    keeps them after the thread has ended.
*/
namespace FreedMemory
{
    /** Returns the free pages of every heap arena to the system (glibc's malloc_trim); does nothing
        with another C library. Costs a walk of the free lists, well under a millisecond for this
        program's heap. Any thread.
    */
    void giveBack();
}
