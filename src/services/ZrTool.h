#pragma once
// The share button's action (a link to the store page, posted through the social network with one
// of three invitation texts) and two hooks of the completion sequence that do nothing.
#include <array>
#include <functional>
#include <string>

#include "engine/Component.h"

namespace engine {
class AbsoluteUri;
}

class ZrTool : public engine::Component {
  public:
    using OnFBShareLinkSucced = std::function<void(const std::string& postId)>;
    using OnFBShareLinkFaild = std::function<void(bool isCancel, const std::string& errorInfo)>;

    static const std::array<std::string, 3> shareArray;
    static constexpr const char* kShareTitle = "Zorbly";

    // Reports the share, then shares the store page link with a text picked uniformly at random.
    static void Share();
    // Stops with an error in the log when either text is not a well-formed absolute URI.
    static void FBShareLink(const std::string& uri, const std::string& contentTitle,
                            const std::string& contentDesc, const std::string& picUri,
                            OnFBShareLinkSucced onFBShareLinkSucced, OnFBShareLinkFaild onFBShareLinkFaild);
    // Either callback may be empty. The picture is not passed on.
    static void FBShareLink(const engine::AbsoluteUri& uri, const std::string& contentTitle,
                            const std::string& contentDesc, const engine::AbsoluteUri& picUri,
                            OnFBShareLinkSucced onFBShareLinkSucced, OnFBShareLinkFaild onFBShareLinkFaild);

    static void RegisterNotification() {}
    static void Rate() {}
};
