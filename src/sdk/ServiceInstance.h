#pragma once
// The one instance of a service interface for this run: the default implementation, made on first
// use, unless another was installed (a test double, a platform's own).
#include <memory>

namespace sdk {

template <class Service>
class ServiceInstance {
  public:
    template <class Default>
    static Service& Get() {
        if (!installed_) installed_ = std::make_unique<Default>();
        return *installed_;
    }
    static void Set(std::unique_ptr<Service> service) { installed_ = std::move(service); }

  private:
    static inline std::unique_ptr<Service> installed_;
};

}  // namespace sdk
