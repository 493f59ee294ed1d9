#pragma once
// The mobile platform: runtime permissions, the bridge to the platform's Java classes and the
// delivery of their answers to a named scene object. On the desktop the permissions are
// answered from the settings store (granted unless requests are set to be refused), and the
// Java classes the app constructs are desktop stand-ins registered by class name.
#include "platform/engine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Runtime permissions
inline constexpr const char* kCameraPermission = "android.permission.CAMERA";

class MobilePermissions {
public:
    // The desktop's remembered answers live under this prefix followed by the permission.
    static constexpr const char* kPermissionSettingPrefix = "Permission:";

    // The running engine's permissions.
    static MobilePermissions& Current();

    // A permission never asked for counts as held, unless requests are refused.
    bool HasUserAuthorizedPermission(std::string_view permission) const;
    // Answers at once on the desktop and remembers the answer.
    void RequestUserPermission(std::string_view permission);
    // The web camera's authorisation: the camera permission.
    bool HasWebCamAuthorization() const { return HasUserAuthorizedPermission(kCameraPermission); }
    // Refuses every request from now on, and counts permissions never asked for as refused.
    void SetRefuseRequests(bool refuse) { refuseRequests_ = refuse; }
    bool refuseRequests() const { return refuseRequests_; }

private:
    bool refuseRequests_ = false;
};

// Messages to scene objects: what platform code sends to the object of a given name. Every
// component of that object implementing the receiver gets it.
class IPlatformMessageReceiver {
public:
    virtual ~IPlatformMessageReceiver() = default;
    // True when the method is one this receiver knows.
    virtual bool ReceivePlatformMessage(std::string_view method, std::string_view value) = 0;
};
// False (with a warning) when no active object has that name or none of it knows the method.
bool SendPlatformMessage(std::string_view objectName, std::string_view method, std::string_view value);

// The Java bridge: an object of a named class whose methods are called by name. On the desktop
// a class is one of the stand-ins registered below; an unknown class makes an empty object
// whose calls log a warning and do nothing.
class JavaClassStandIn {
public:
    virtual ~JavaClassStandIn() = default;
    // False when the stand-in has no such method.
    virtual bool Call(std::string_view method) = 0;
};

class JavaObject {
public:
    explicit JavaObject(std::string className);
    const std::string& className() const { return className_; }
    bool IsEmpty() const { return !standIn_; }
    // Calls a method without arguments; false when the class has no such method.
    bool Call(std::string_view method);

    using StandInFactory = std::function<std::unique_ptr<JavaClassStandIn>()>;
    static void RegisterStandIn(std::string className, StandInFactory factory);

private:
    std::string className_;
    std::unique_ptr<JavaClassStandIn> standIn_;
};

// The maker's date picker
inline constexpr const char* kCalendarJavaClass = "com.vantorel.calendarlibrary.AndroidCalendar";
// The object the picker answers: SetDay, SetMonth and SetYear (each a number as text), then
// SetAndroidDateValue.
inline constexpr const char* kDatePickerObjectName = "DatePicker";
// Registers the desktop stand-in of the calendar class: "SetInitialDates" starts its panel at
// today, "ShowCalendar" opens an in-app panel over everything that answers as the phone's
// dialog does.
void RegisterDesktopDatePicker();

}  // namespace platform
