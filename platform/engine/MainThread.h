#pragma once
// Hands work finished on other threads to the main thread. Any thread may Post; the frame
// loop runs what was posted once per frame, in posting order (step 6 of the frame).
#include <functional>
#include <string>

namespace engine::MainThread {

// `source` names the work in the error line written when it throws.
void Post(std::function<void()> work, std::string source = "Background work");

// Runs everything posted so far; returns how many ran. A delivery that throws is logged with
// its source and the next one still runs. Called by the frame loop, and by
// code that waits for background work outside a running engine (tools, tests).
int Drain();

// Drops everything posted and not yet run (an engine shutting down: nobody is left to take it).
void Discard();

}  // namespace engine::MainThread
