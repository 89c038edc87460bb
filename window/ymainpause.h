// Pausing the main thread from another thread. The main thread stops only at
// its safe points (message retrieval), never inside an allocator or a lock.
#pragma once

// On the main thread: records it as the thread to pause, creates its message
// queue and installs the safe point in message retrieval.
void YMainThread_Init();
// On the main thread, once it takes no more messages: removes the safe point;
// from then on a pause is granted at once (the thread only waits).
void YMainThread_Park();

// On another thread: asks the main thread to stop at its next safe point and
// waits until it has stopped or parked.
void YMainThread_Pause();
// Lets a paused main thread go on; harmless when it is not paused.
void YMainThread_Resume();

// The main thread's safe point: it stays here while a pause is asked for.
// Nothing on any other thread.
void YMainThread_SafePoint();
// Times the main thread stopped at a safe point.
int YMainThread_PauseCount();
