// Whether another thread of the test waits in the kernel: a test that holds
// a lock and lets a thread run into it sees the thread park there without
// sleeping for a time of its own.
#pragma once

// The calling thread's kernel id.
long CurrentThreadId();
// True while the thread sleeps in the kernel (waiting for a lock, among
// other waits); false while it runs, and for a thread that has ended.
bool IsThreadSleeping(long tid);

// Spins until the thread sleeps or `done()` holds.
template <class Done> void WaitUntilSleepingOr(long tid, Done done) {
    while (!done() && !IsThreadSleeping(tid)) {
    }
}
