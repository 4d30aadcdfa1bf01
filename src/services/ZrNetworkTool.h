#pragma once
// Sends telemetry reports: one JSON object per report, posted to its endpoint. Fire and forget:
// nothing is queued, retried or read back, and the game never waits for a report.
#include <string>

#include "engine/Routine.h"
#include "services/GUserDto.h"
#include "ui/core/Singletons.h"

class ZrNetworkTool : public MonoSingleton<ZrNetworkTool> {
  public:
    static constexpr const char* SERVER_URL_Login = "/api/services/app/GUser/Login";
    static constexpr const char* SERVER_URL_Logout = "/api/services/app/GUser/Logout";
    static constexpr const char* SERVER_URL_UpdateCheckpoint = "/api/services/app/GUser/UpdateCheckpoint";
    static constexpr const char* SERVER_URL_ClickAd = "/api/services/app/GUser/ClickAd";
    static constexpr const char* SERVER_URL_Share = "/api/services/app/GUser/Share";

    // The telemetry server's base address (a setting) followed by `path`.
    static std::string ServerUrl(const char* path);

    // Starts SendMessage as a routine on this component and returns at once.
    void SendMessageToServer(const std::string& url, const GUserDto& item);
    // Posts the message and waits across frames until the request has completed. A URL without a
    // server (no base address set) drops the report with an info line.
    engine::Routine SendMessage(const std::string& url, const GUserDto& item);
};
