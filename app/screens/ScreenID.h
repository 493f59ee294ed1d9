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

// The value's name as written above ("" for an unused value), for logs and scripts.
constexpr const char* ScreenName(ScreenID id) {
    switch (id) {
        case ScreenID::baseBackground: return "baseBackground";
        case ScreenID::accountWelcome: return "accountWelcome";
        case ScreenID::cubeRequired: return "cubeRequired";
        case ScreenID::cameraAccess: return "cameraAccess";
        case ScreenID::cameraDenied: return "cameraDenied";
        case ScreenID::photoLibraryAccess: return "photoLibraryAccess";
        case ScreenID::photoLibraryDenied: return "photoLibraryDenied";
        case ScreenID::displayMode: return "displayMode";
        case ScreenID::VRInstructions: return "VRInstructions";
        case ScreenID::loginPage: return "loginPage";
        case ScreenID::newAccount: return "newAccount";
        case ScreenID::forgotPassword: return "forgotPassword";
        case ScreenID::resetPassword: return "resetPassword";
        case ScreenID::activationCode: return "activationCode";
        case ScreenID::accountActivated: return "accountActivated";
        case ScreenID::junctionPoint: return "junctionPoint";
        case ScreenID::termsconditions: return "termsconditions";
        default: return "";
    }
}

}  // namespace app
