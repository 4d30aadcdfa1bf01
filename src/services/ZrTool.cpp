/*
 * Starts a telemetry report carrying the user id, then hands a store link with a random text to
 * the share service. The report is started first and does not depend on how the share ends. The
 * text overload of FBShareLink checks both addresses and forwards to the parsed one, which turns
 * the service's single result into either the success or the failure callback.
 */
#include "services/ZrTool.h"

#include <optional>
#include <random>

#include "engine/Log.h"
#include "engine/data/Settings.h"
#include "engine/net/Uri.h"
#include "sdk/ShareService.h"
#include "sdk/ShortNotice.h"
#include "services/GameProgressData.h"
#include "services/ZrNetworkTool.h"
#include "ui/StringsTemplate.h"

const std::array<std::string, 3> ZrTool::shareArray = {
    "I'm playing #Zorbly！Let's play together！",
    "I just passed the hardest level in #Zorbly！Can you？",
    "This level is too difficult in #Zorbly. Can you help me？",
};

void ZrTool::Share() {
    GUserDto report;
    report.UserId = GameProgressData::Instance().GetUserID();
    engine::Log::Info(report.UserId);
    ZrNetworkTool* sender = ZrNetworkTool::Instance();
    sender->StartRoutine(
        sender->SendMessage(ZrNetworkTool::ServerUrl(ZrNetworkTool::SERVER_URL_Share), report));

    std::random_device random;
    // Both bounds of the distribution are inclusive, so the upper one is size() - 1: indices 0 to
    // 2 for three texts.
    const auto pick = std::uniform_int_distribution<size_t>(0, shareArray.size() - 1)(random);
    const engine::Settings& settings = engine::Settings::Current();
    // Without a browser to share in, the player hears it from the game, not only from the log.
    FBShareLink(settings.ShareStoreLink(), kShareTitle, shareArray[pick], settings.SharePictureLink(),
                nullptr, [](bool cancelled, const std::string&) {
                    // A cancel is the player's own choice, so only an error shows a notice. The
                    // English text stands in when the table has no such row.
                    if (cancelled) return;
                    const StringsTemplate* text = StringsTemplate::Tem("ShareUnavailable");
                    sdk::ShortNotice::Show(text ? text->text : "Sharing is not available right now");
                });
}

void ZrTool::FBShareLink(const std::string& uri, const std::string& contentTitle,
                         const std::string& contentDesc, const std::string& picUri,
                         OnFBShareLinkSucced onFBShareLinkSucced, OnFBShareLinkFaild onFBShareLinkFaild) {
    std::optional<engine::AbsoluteUri> link = engine::AbsoluteUri::Parse(uri);
    std::optional<engine::AbsoluteUri> picture = engine::AbsoluteUri::Parse(picUri);
    if (!link || !picture) {
        // The link is named when it is malformed, the picture only when the link parsed. Neither
        // callback runs on this path.
        engine::Log::Error("share stopped: \"" + (link ? picUri : uri) +
                           "\" is not a well-formed absolute URI");
        return;
    }
    FBShareLink(*link, contentTitle, contentDesc, *picture, std::move(onFBShareLinkSucced),
                std::move(onFBShareLinkFaild));
}

void ZrTool::FBShareLink(const engine::AbsoluteUri& uri, const std::string& contentTitle,
                         const std::string& contentDesc, const engine::AbsoluteUri& picUri,
                         OnFBShareLinkSucced onFBShareLinkSucced, OnFBShareLinkFaild onFBShareLinkFaild) {
    sdk::ShareLinkContent content{uri.Text(), contentTitle, contentDesc, ""};
    auto onResult = [onSucced = std::move(onFBShareLinkSucced),
                     onFaild = std::move(onFBShareLinkFaild)](const sdk::ShareResult& result) {
        // A result counts as a success only when it is not cancelled and carries no error text.
        if (result.cancelled || !result.error.empty()) {
            engine::Log::Info("ShareLink Faild");
            if (onFaild) onFaild(result.cancelled, result.error);
            return;
        }
        engine::Log::Info("ShareLink success!");
        if (onSucced) onSucced(result.postId);
    };
    sdk::ShareService::Current().ShareLink(content, std::move(onResult));
}
