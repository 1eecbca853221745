#pragma once

#include <string>

#include "platform/native/ExtensionContext.hpp"
#include "util/Singleton.hpp"

/// The game's device-utilities extension ("com.ixa.ContactMgr"): toasts, sharing, contacts
/// and app queries. Each operation returns the native answer in its own form.
class ContactMgr : public Singleton<ContactMgr> {
  public:
    static constexpr const char* CONTEXT_ID = "com.ixa.ContactMgr";
    static constexpr const char* SINGLETON_ERROR = EXTENSION_SINGLETON_ERROR;
    /// Serves only the support query, on a context of its own.
    static constexpr const char* EXTENSION_ID = "com.ixa.extensions.ContactMgr";
    static constexpr const char* VERSION = "1.1";

    ContactMgr();

    std::string toastMsg(const std::string& message);
    std::string mediaScan(const std::string& path);
    std::string shareImage(const std::string& fileUrl, const std::string& chooserTitle,
                           const std::string& subject = "", const std::string& content = "");
    std::string shareTxt(const std::string& chooserTitle, const std::string& subject,
                         const std::string& content);
    nlohmann::json getContactsSimple();
    std::string getMyPhoneNumber();
    std::string getDeviceId();
    int getDp();
    int getWDp();
    bool isRunningApp(const std::string& packageName);
    bool isInstalledApp(const std::string& packageName);
    bool startApp(const std::string& packageName);
    /// Asked once on a context of its own, then remembered; false when it cannot be asked.
    static bool isSupported();
    void dispose();

  private:
    nlohmann::json call(const std::string& name, nlohmann::json args = nlohmann::json::array());
    std::string text(const std::string& name, nlohmann::json args = nlohmann::json::array());
    bool boolean(const std::string& name, nlohmann::json args);

    platform::ExtensionContextPtr mContext;
};
