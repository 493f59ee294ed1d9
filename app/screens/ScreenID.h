#pragma once
// The onboarding screens; each value is also the screen's index in the controller's list.
namespace app {

enum class ScreenID : int {
    baseBackground = 0,
    accountWelcome = 1,
    cubeRequired = 2,
    cameraAccess = 3,
    cameraDenied = 4,
    photoLibraryAccess = 5,
    photoLibraryDenied = 6,
    displayMode = 7,
    VRInstructions = 8,
    loginPage = 9,
    newAccount = 10,
    forgotPassword = 11,
    resetPassword = 12,
    activationCode = 13,
    accountActivated = 14,
    // 15 and 16 are not used.
    junctionPoint = 17,
    termsconditions = 18,
};

// The length of the controller's list: one entry for every value up to the last.
inline constexpr int kScreenCount = 19;

}  // namespace app
