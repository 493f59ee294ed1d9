#pragma once
// Fault injection at the file layer of the encoder. Every change the encoder makes to a file
// or a journal passes through FileFaults::Check first, so a test can fail any step with an
// input/output error or stop the process there as a crash would.
#include <functional>
#include <stdexcept>
#include <string>

namespace VantorelContentLib {

enum class FileStep { Create, Write, Sync, SetSize, Remove };

enum class FaultAction {
    Proceed,
    Fail,       // the step fails with an input/output error (ENOSPC for writes)
    Crash,      // the process "dies" before the step: SimulatedCrash is thrown
    TornCrash,  // writes only: the first half of the bytes, cut back to a 512-byte sector
                // boundary of the file (writes tear between sectors), reach it; then SimulatedCrash
};

// Thrown by an injected crash. It is not an input/output error, so nothing catches it on the
// way out and no clean-up runs: files are left as a killed process leaves them.
struct SimulatedCrash : std::runtime_error {
    SimulatedCrash() : std::runtime_error("simulated crash") {}
};

class FileFaults {
public:
    using Hook = std::function<FaultAction(FileStep step, const std::string& path)>;

    // Installed by tests before the operation under test; not thread-safe against I/O.
    static void SetHook(Hook hook);
    static void ClearHook();

    static FaultAction Check(FileStep step, const std::string& path);
};

}  // namespace VantorelContentLib
