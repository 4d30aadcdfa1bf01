/*
 * Fixes the text form of the bundle manifest and the rules for the keys it may hold. Writing is
 * strict and compared character by character, while reading accepts any member order, unknown
 * members and sizes with or without quotes. A fault raises FormatError but keeps the entries read
 * before it, so a caller that catches it holds a partial list. The key rules are a separate step:
 * Serialize takes a path such as "a", and IsAllowedKey has to be asked on its own.
 */
#include "bundles/AssetsBundleManifest.h"

#include <gtest/gtest.h>

namespace {

const char* kHashA = "0123456789ABCDEF0123456789ABCDEF";
const char* kHashB = "FEDCBA9876543210FEDCBA9876543210";

TEST(AssetsBundleManifestTest, WritesExactTextInInsertionOrder) {
    AssetsBundleManifest manifest;
    EXPECT_EQ(manifest.ToJson(), "[]");
    // The size is a number in BundleInfo but is written as a quoted string.
    manifest.Add("AssetsBundle/UI/Game.assetbundle", {kHashB, 7});
    EXPECT_EQ(manifest.ToJson(),
              std::string("[{\"path\":\"AssetsBundle/UI/Game.assetbundle\",\"size\":\"7\",\"hash\":\"") +
                  kHashB + "\"}]");
    // By name this key would sort before the first one, since "C" comes before "U", so the
    // expected text shows that entries are not sorted.
    manifest.Add("AssetsBundle/ConfigData.assetbundle", {kHashA, 1024});
    EXPECT_EQ(manifest.ToJson(),
              std::string("[{\"path\":\"AssetsBundle/UI/Game.assetbundle\",\"size\":\"7\",\"hash\":\"") +
                  kHashB +
                  "\"},{\"path\":\"AssetsBundle/ConfigData.assetbundle\",\"size\":\"1024\",\"hash\":\"" +
                  kHashA + "\"}]");
}

TEST(AssetsBundleManifestTest, ReadsWrittenTextBack) {
    AssetsBundleManifest written;
    // 9000000000 does not fit in 32 bits, so the size has to stay 64 bits wide on the way out and
    // back.
    written.Add("AssetsBundle/Model/B.assetbundle", {kHashB, 9000000000});
    written.Add("AssetsBundle/ConfigData.assetbundle", {kHashA, 0});
    AssetsBundleManifest read;
    read.Serialize(written.ToJson());
    EXPECT_EQ(read.ResHashValues, written.ResHashValues);
}

TEST(AssetsBundleManifestTest, ReadingLooksMembersUpByNameAndAcceptsBareSizes) {
    AssetsBundleManifest manifest;
    // Serialize reads text into the manifest and replaces what was there, so this entry must be
    // gone afterwards.
    manifest.Add("stale", {kHashB, 1});
    manifest.Serialize(std::string("[ {\"size\":1024, \"extra\":true, \"hash\":\"") + kHashA +
                       "\",\"path\":\"AssetsBundle/ConfigData.assetbundle\"} ]");
    ASSERT_EQ(manifest.ResHashValues.size(), 1u);
    EXPECT_EQ(manifest.ResHashValues[0].first, "AssetsBundle/ConfigData.assetbundle");
    EXPECT_EQ(manifest.ResHashValues[0].second, AssetsBundleManifest::BundleInfo(kHashA, 1024));
    manifest.Serialize("[]");
    EXPECT_TRUE(manifest.ResHashValues.empty());
}

TEST(AssetsBundleManifestTest, FaultyTextsRaiseAndKeepEntriesReadBeforeTheFault) {
    // The trailing comma lets each fault follow as the second element, so every text is one good
    // entry and then one bad one.
    const std::string good = std::string("{\"path\":\"a\",\"size\":\"1\",\"hash\":\"") + kHashA + "\"},";
    // The size with twenty nines is about 1e20, while a signed 64-bit number ends near 9.2e18. The
    // repeated path uses "a" because the good entry already holds it.
    const char* faults[] = {
        "{\"path\":\"b\",\"size\":\"1\"}",                                    // no hash
        "{\"size\":\"1\",\"hash\":\"h\"}",                                    // no path
        "{\"path\":\"b\",\"hash\":\"h\"}",                                    // no size
        "{\"path\":\"b\",\"size\":\"12x\",\"hash\":\"h\"}",                   // size not a number
        "{\"path\":\"b\",\"size\":1.5,\"hash\":\"h\"}",                       // size not an integer
        "{\"path\":\"b\",\"size\":\"99999999999999999999\",\"hash\":\"h\"}",  // beyond 64 bits
        "{\"path\":\"a\",\"size\":\"1\",\"hash\":\"h\"}",                     // path twice
        "\"AssetsBundle/ConfigData.assetbundle\"",                            // element not an object
    };
    for (const char* fault : faults) {
        AssetsBundleManifest manifest;
        EXPECT_THROW(manifest.Serialize("[" + good + fault + "]"), AssetsBundleManifest::FormatError)
            << fault;
        // Exactly one entry means the faulty one was not added half filled, and for the repeated
        // path that the first entry stayed.
        ASSERT_EQ(manifest.ResHashValues.size(), 1u) << fault;
        EXPECT_EQ(manifest.ResHashValues[0].first, "a");
    }
    // Text that is empty, cut off or no array must raise, so that it can't pass for the valid
    // empty manifest "[]".
    for (const char* notAnArray : {"", "{}", "[", "not json"}) {
        AssetsBundleManifest manifest;
        EXPECT_THROW(manifest.Serialize(notAnArray), AssetsBundleManifest::FormatError) << notAnArray;
    }
}

TEST(AssetsBundleManifestTest, OnlyKeysInTheRootAndKindFoldersAreAllowed) {
    using namespace std::string_view_literals;
    // The key is a string_view so that one case can hold a zero byte. With the sv suffix the
    // length counts the characters after "\0"; a plain literal would end at "AssetsBundle/a".
    struct Case {
        std::string_view key;
        bool allowed;
    } cases[] = {
        {"AssetsBundle/ConfigData.assetbundle", true},
        {"AssetsBundle/v1..2.assetbundle", true},
        {"AssetsBundle/UI/..hidden", true},
        {"AssetsBundle/UI/Manifest.json", true},
        {"AssetsBundle/Manifest.json", false},
        {"AssetsBundle/..", false},
        {"AssetsBundle/UI/..", false},
        {"AssetsBundle/Model/.", false},
        {"AssetsBundle/a\0b.assetbundle"sv, false},
        {"AssetsBundle/Model/Hero.assetbundle", true},
        {"AssetsBundle/Scene/Menu.assetbundle", true},
        {"AssetsBundle/UI/Game.assetbundle", true},
        {"/etc/passwd", false},
        {"/AssetsBundle/ConfigData.assetbundle", false},
        {"AssetsBundle/../settings.json", false},
        {"AssetsBundle/UI/../../x", false},
        {"AssetsBundle/Other/x.assetbundle", false},
        {"AssetsBundle/UI/Deep/x.assetbundle", false},
        {"AssetsBundle/UI/", false},
        {"AssetsBundle/UI", false},
        {"AssetsBundle/", false},
        {"Levels/Level_1.txt", false},
        {"", false},
    };
    // Taken together, a key names a file directly in AssetsBundle or in its Model, UI or Scene
    // folder. Dots are refused only when "." or ".." is the whole name, so "v1..2.assetbundle"
    // passes. Manifest.json is refused in the root, where the manifest itself lives, but allowed
    // in UI.
    for (const Case& c : cases) EXPECT_EQ(AssetsBundleManifest::IsAllowedKey(c.key), c.allowed) << c.key;
}

}  // namespace
