#pragma once
// The install-attribution service: the game hands it the developer key (a setting, never logged),
// its application id, and the name of the scene object that receives the service's callbacks.
#include <memory>
#include <string>

namespace sdk {

class AttributionService {
  public:
    virtual ~AttributionService() = default;

    virtual void SetDeveloperKey(const std::string& devKey) = 0;
    virtual void SetAppId(const std::string& appId) = 0;
    virtual void Initialise(const std::string& devKey, const std::string& callbackObjectName) = 0;

    // The service of this run: the desktop one unless another was installed.
    static AttributionService& Current();
    static void SetCurrent(std::unique_ptr<AttributionService> service);
};

// On the desktop there is no install to attribute: the service checks what it is given and says
// in the log that it started, without the key.
class DesktopAttributionService : public AttributionService {
  public:
    void SetDeveloperKey(const std::string& devKey) override;
    void SetAppId(const std::string& appId) override;
    void Initialise(const std::string& devKey, const std::string& callbackObjectName) override;

    bool started() const { return started_; }

  private:
    std::string devKey_;
    std::string appId_;
    bool started_ = false;
};

}  // namespace sdk
