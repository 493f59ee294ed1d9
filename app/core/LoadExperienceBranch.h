#pragma once
#include "platform/engine.h"

#include <string>

namespace app {

// On its first frame (after `delay` seconds), requests the pairing `baseSceneName` followed by
// the branch number, e.g. "Intro2".
class LoadExperienceBranch : public engine::Component {
public:
    std::string baseSceneName;
    float delay = 0.f;
    int branchNo = 1;
    int suppliedBranchNo = 1;

    void OnCreate() override { suppliedBranchNo = branchNo; }
    void OnFirstFrame() override;
    void OnDestroy() override { StopAllRoutines(); }

private:
    engine::Routine LoadBranch();
};

}  // namespace app
