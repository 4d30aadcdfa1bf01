/*
 * Shares a link through the desktop service with small shell commands in place of a browser, and
 * checks the address they receive and the result that comes back. ShareLink starts the opener, and
 * the result arrives through the callback while Pump is being called, so a helper pumps until it
 * is there. A result counts as a success when its error is empty.
 */
#include "sdk/DesktopShareService.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "support/StepUntil.h"
#include "support/TempFolder.h"

namespace {
using sdk::DesktopShareService;
using sdk::ShareLinkContent;
using sdk::ShareResult;

// An opener that records the address it was given and exits with `status`.
std::vector<std::string> RecordingOpener(const std::filesystem::path& record, int status) {
    // The service adds the address after these arguments. For `sh -c` the first one after the
    // script, "opener", becomes $0, which leaves the address as $1. printf adds no newline, so the
    // file holds the exact address.
    return {"/bin/sh", "-c", "printf '%s' \"$1\" > '" + record.string() + "'; exit " + std::to_string(status),
            "opener"};
}

std::optional<ShareResult> ShareAndWait(DesktopShareService& service, const ShareLinkContent& content) {
    std::optional<ShareResult> result;
    service.ShareLink(content, [&result](const ShareResult& r) { result = r; });
    testing_support::StepUntil([&] { service.Pump(); }, [&] { return result.has_value(); });
    return result;
}

const ShareLinkContent kContent{"https://store.example.com/apps/zorbly?id=1", "Zorbly",
                                "I'm playing #Zorbly！Let's play together！", ""};

TEST(DesktopShareServiceTest, OpensTheSharePageOfTheLinkAndSucceedsWithoutPostId) {
    testing_support::TempFolder folder;
    DesktopShareService service(RecordingOpener(folder.Path() / "opened", 0));
    std::optional<ShareResult> result = ShareAndWait(service, kContent);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->cancelled);
    EXPECT_EQ(result->error, "");
    EXPECT_EQ(result->postId, "");
    std::ifstream opened(folder.Path() / "opened");
    std::string address((std::istreambuf_iterator<char>(opened)), {});
    EXPECT_EQ(address, DesktopShareService::SharePageUrl(kContent));
    // rfind with position 0 returns 0 only if the address starts with this text. Spelling it out
    // checks the escaping apart from SharePageUrl: "#" becomes %23 and the full-width "！" its
    // three UTF-8 bytes, %EF%BC%81.
    EXPECT_EQ(
        address.rfind("https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fstore.example.com%2Fapps%2F"
                      "zorbly%3Fid%3D1&quote=I%27m%20playing%20%23Zorbly%EF%BC%81",
                      0),
        0u)
        << address;
}

TEST(DesktopShareServiceTest, WhatTheOpenerPrintsStaysOffTheGamesOutput) {
    DesktopShareService service({"/bin/sh", "-c", "echo opener-out; echo opener-err >&2", "opener"});
    // GoogleTest redirects the file descriptors themselves, so output of a child process that
    // inherits them is caught too.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::optional<ShareResult> result = ShareAndWait(service, kContent);
    const std::string printed =
        testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, "");
    EXPECT_EQ(printed, "");
}

TEST(DesktopShareServiceTest, OpenerFailuresAreReportedWithTheirReason) {
    testing_support::TempFolder folder;
    DesktopShareService failing(RecordingOpener(folder.Path() / "opened", 3));
    std::optional<ShareResult> result = ShareAndWait(failing, kContent);
    ASSERT_TRUE(result);
    EXPECT_NE(result->error.find("status 3"), std::string::npos) << result->error;

    // The folder is new and holds no such file, so the start itself fails and there is no exit
    // status to report.
    DesktopShareService missing({(folder.Path() / "no-such-opener").string()});
    result = ShareAndWait(missing, kContent);
    ASSERT_TRUE(result);
    EXPECT_NE(result->error.find("cannot start"), std::string::npos) << result->error;
}

}  // namespace
