/*
 * Exercises the file, network, property list, folder and scene helpers of WJUtils against real
 * files, a local HTTP server and a small object tree. The fixture keeps writable data and packaged
 * files in two folders of one temporary directory and redirects the engine's paths there for the
 * length of a test. Tests write their input with one helper and read it back through the class
 * being tested. Failed reads show up as empty strings, null pointers or empty optionals, depending
 * on the return type.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Engine.h"
#include "engine/data/Paths.h"
#include "engine/net/Http.h"
#include "engine/world/MeshCollider.h"
#include "engine/world/MeshRenderer.h"
#include "support/TempFolder.h"
#include "ui/WJUtils.h"

namespace fs = std::filesystem;

namespace {

class WJUtilsFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        // Creates the packaged folder but not "data"; the writable-folder test relies on the
        // helper making that one itself.
        fs::create_directories(folder / "packaged");
        engine::Paths::SetPersistentDataPath(folder / "data");
        engine::Paths::SetStreamingAssetsPath(folder / "packaged");
    }
    void TearDown() override { engine::Paths::ResetOverrides(); }
    // Takes a path relative to the temporary directory, makes its parent folders and returns the
    // full path. Binary mode keeps the bytes as given, which the encoding tests depend on, and the
    // temporary stream closes before the function returns.
    fs::path Write(const fs::path& relative, std::string_view bytes) {
        fs::path path = folder / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    engine::Engine engine;
    testing_support::TempFolder temp;
    // Initialised from temp, so it has to be declared after it.
    const fs::path folder = temp.Path();
};

}  // namespace

TEST_F(WJUtilsFilesTest, TextFilesAreDecodedByTheirByteOrderMark) {
    using Encoding = WJUtils::TextEncoding;
    struct Case {
        const char* name;
        std::string bytes;
        Encoding encoding;
    };
    // A byte order mark wins over the encoding asked for: the two UTF-16 files with a mark are
    // requested as UTF8 and Latin1 and still decode. Without a mark the argument decides, as in
    // the last row. The UTF-16 strings need an explicit length because they contain zero bytes,
    // which would end a plain literal early: four characters of two bytes plus a two-byte mark
    // make 10, and without the mark 8.
    const Case cases[] = {
        {"plain", "关卡 1", Encoding::UTF8},
        {"utf8 mark", "\xEF\xBB\xBF关卡 1", Encoding::UTF8},
        {"utf16 le mark", std::string("\xFF\xFE\x73\x51\x61\x53\x20\x00\x31\x00", 10), Encoding::UTF8},
        {"utf16 be mark", std::string("\xFE\xFF\x51\x73\x53\x61\x00\x20\x00\x31", 10), Encoding::Latin1},
        {"utf16 le asked", std::string("\x73\x51\x61\x53\x20\x00\x31\x00", 8), Encoding::UTF16LE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mark itself must not appear in the result, or the comparison with the plain text
        // would fail.
        EXPECT_EQ(WJUtils::ReadFileAllText(Write("text.txt", c.bytes).string(), c.encoding), "关卡 1");
    }
    // The last byte is é in Latin-1 but not valid UTF-8 by itself; the result is UTF-8, like the
    // literal it is compared with.
    EXPECT_EQ(WJUtils::ReadFileAllText(Write("latin.txt", "caf\xE9").string(), Encoding::Latin1), "café");
    // A missing file gives an empty string and no exception, so callers can't tell it from an
    // empty file.
    EXPECT_EQ(WJUtils::ReadFileAllText((folder / "missing.txt").string()), "");
    Write("packaged/Config/a.txt", "packaged text");
    EXPECT_EQ(WJUtils::ReadStreamingAssetsFileAllText("Config/a.txt"), "packaged text");
}

TEST_F(WJUtilsFilesTest, AddressesAreFetchedOverHttp) {
    httplib::Server server;
    server.set_keep_alive_max_count(1);  // no idle connection to wait out when stopping
    server.Get("/hello.txt", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello over the wire", "text/plain");
    });
    // Binding before the thread starts makes the port known here, and letting the system choose it
    // avoids a clash with a port already in use.
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    std::string base = "http://127.0.0.1:" + std::to_string(port);
    EXPECT_EQ(WJUtils::ReadFileAllText(base + "/hello.txt"), "hello over the wire");
    // The server has no handler for this address and answers with an error status; the body of
    // such an answer is not passed on as text.
    EXPECT_EQ(WJUtils::ReadFileAllText(base + "/missing.txt"), "");
    // listen_after_bind blocks its thread until stop is called, so joining first would wait
    // forever. The checks above are EXPECT and not ASSERT so that a failure still reaches these
    // two lines; returning early would destroy a joinable thread and end the process.
    server.stop();
    serving.join();
}

TEST_F(WJUtilsFilesTest, PropertyListsAndNestedKeys) {
    Write("packaged/Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>Store</key><dict><key>Link</key><string>https://example.org/zorbly</string>
    <key>Rating</key><real>4.5</real><key>Count</key><integer>12</integer></dict>
  <key>Levels</key><array><integer>1</integer><integer>2</integer></array>
  <key>Shared</key><true/>
</dict></plist>)");
    Write("packaged/List.plist", "<plist><array><string>a</string></array></plist>");
    std::optional<PlistValue> info = WJUtils::ReadStreamingAssetsPlist("Info.plist");
    ASSERT_TRUE(info.has_value());
    // The keys are followed one dictionary at a time: "Store" gives the inner dictionary, then
    // "Link" its string.
    EXPECT_EQ(WJUtils::ReadDictStringByKeys(*info, {"Store", "Link"}), "https://example.org/zorbly");
    EXPECT_EQ(WJUtils::ReadDictFloatByKeys(*info, {"Store", "Rating"}), 4.5f);
    EXPECT_EQ(WJUtils::ReadDictIntByKeys(*info, {"Store", "Count"}), 12);
    EXPECT_EQ(WJUtils::ReadDictObjectByKeys(*info, {"Levels"})->array.size(), 2u);
    EXPECT_TRUE(WJUtils::ReadDictObjectByKeys(*info, {"Shared"})->boolean);
    // A missing key halfway along the path ends the search with null, even though more keys
    // follow.
    EXPECT_EQ(WJUtils::ReadDictObjectByKeys(*info, {"Store", "Nothing", "Link"}), nullptr);
    // The key exists but holds a string, and the integer reader gives no value for it.
    EXPECT_FALSE(WJUtils::ReadDictIntByKeys(*info, {"Store", "Link"}).has_value());

    EXPECT_FALSE(
        WJUtils::ReadStreamingAssetsPlistArray("Info.plist").has_value());  // its root is a dictionary
    // The same strictness the other way round: an array root is refused by the dictionary reader.
    EXPECT_FALSE(WJUtils::ReadStreamingAssetsPlist("List.plist").has_value());
    EXPECT_EQ(WJUtils::ReadStreamingAssetsPlistArray("List.plist")->array[0].text, "a");
}

TEST_F(WJUtilsFilesTest, DirectoryWalkSkipsMetaFilesAndExcludedFolders) {
    Write("tree/a.png", "");
    Write("tree/a.png.meta", "");
    Write("tree/Sub/b.txt", "");
    // The meta file of a folder, as opposed to the one of a file above.
    Write("tree/Sub.meta", "");
    Write("tree/Skip/c.txt", "");
    std::string root = (folder / "tree").string();
    std::vector<std::string> exclude{"Skip"};
    // The walk returns paths below a temporary directory whose name is not known in advance, so
    // they are cut down to the part below root.
    auto relative = [&](const std::vector<std::string>& paths) {
        std::vector<std::string> names;
        for (const std::string& p : paths) names.push_back(fs::relative(p, root).string());
        return names;
    };
    EXPECT_EQ(relative(WJUtils::QueryAllFilePaths(root, false, &exclude)),
              (std::vector<std::string>{"a.png", "Sub/b.txt"}));
    // Asking for meta files brings in a.png.meta but not Sub.meta, the one that belongs to a
    // folder. The exclusion of Skip still applies.
    EXPECT_EQ(relative(WJUtils::QueryAllFilePaths(root, true, &exclude)),
              (std::vector<std::string>{"a.png", "a.png.meta", "Sub/b.txt"}));
    // A null exclusion list excludes nothing: a.png, Sub/b.txt and Skip/c.txt make three.
    EXPECT_EQ(WJUtils::QueryAllFilePaths(root, false, nullptr).size(), 3u);
    // Judged by the last part of the path; the folders named here don't exist on disk.
    EXPECT_TRUE(WJUtils::IsDirTestPassed("x/Keep", &exclude));
    EXPECT_FALSE(WJUtils::IsDirTestPassed("x/Skip", &exclude));
}

TEST_F(WJUtilsFilesTest, WritableFoldersAndDigests) {
    std::string path = WJUtils::GetWritableFolderPath("Shots");
    EXPECT_EQ(path, (folder / "data" / "Shots").string());
    // Asking for the path also creates the folder, together with the missing "data" above it.
    EXPECT_TRUE(fs::is_directory(path));
    // The digest is written in upper-case hexadecimal, and empty input has a digest like any
    // other.
    EXPECT_EQ(WJUtils::Md5(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(WJUtils::Md5("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(&WJUtils::SharedInstance(), &WJUtils::SharedInstance());
}

TEST_F(WJUtilsFilesTest, RendererLayersShadersBoundsAndCombinedColliders) {
    using engine::SceneObject;
    // Role has no renderer of its own. Body sits at (2, 0) and Hat at (0, 3) relative to Body, so
    // Hat is at (2, 3) in the world.
    SceneObject* root = SceneObject::Create("Role");
    SceneObject* body = SceneObject::Create("Body", &root->transform());
    body->transform().SetLocalPosition({2, 0, 0});
    body->AddComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Quad(2, 2);
    body->AddComponent<engine::MeshCollider>();
    SceneObject* hat = SceneObject::Create("Hat", &body->transform());
    hat->transform().SetLocalPosition({0, 3, 0});
    hat->AddComponent<engine::MeshRenderer>()->mesh = engine::Mesh::Quad(1, 1);
    hat->AddComponent<engine::MeshCollider>();

    // Names and numbers can be mixed: "Default" is layer 0, "UI" layer 5 and "9" is taken as an
    // index, giving 1 + 32 + 512 = 545.
    EXPECT_EQ(WJUtils::CalcLayer({"Default", "UI", "9"}), (1u << 0) | (1u << 5) | (1u << 9));
    WJUtils::SetAllRenderersLayer(root, "UI");
    EXPECT_EQ(body->layer(), 5);
    EXPECT_EQ(hat->layer(), 5);
    // Layers change on objects that have a renderer, so the root keeps 0.
    EXPECT_EQ(root->layer(), 0);
    WJUtils::SetShader(root, "Unlit/Color");
    EXPECT_EQ(hat->GetComponent<engine::MeshRenderer>()->material().shaderName(), "Unlit/Color");

    std::optional<engine::Bounds> bounds = WJUtils::CalcGamaObjectBoundsInWorld(root);
    ASSERT_TRUE(bounds.has_value());
    // Body's 2 by 2 quad covers x from 1 to 3 and y from -1 to 1. Hat's unit quad covers x from
    // 1.5 to 2.5 and y from 2.5 to 3.5, so it raises just the upper edge.
    EXPECT_EQ(bounds->Min(), engine::Vec3(1, -1, 0));
    EXPECT_EQ(bounds->Max(), engine::Vec3(3, 3.5f, 0));
    hat->SetActive(false);
    // An inactive object doesn't count, so the top falls back to Body's edge at 1.
    EXPECT_EQ(WJUtils::CalcGamaObjectBoundsInWorld(root)->Max(), engine::Vec3(3, 1, 0));
    // Switched on again so that the hat takes part in the merge below.
    hat->SetActive(true);

    // With true the source colliders are removed once merged, and they are already gone when the
    // next lines look for them.
    WJUtils::CombineMeshCollidersToTarget(root, true);
    EXPECT_EQ(body->GetComponent<engine::MeshCollider>(), nullptr);
    EXPECT_EQ(hat->GetComponent<engine::MeshCollider>(), nullptr);
    auto* combined = root->GetComponent<engine::MeshCollider>();
    ASSERT_NE(combined, nullptr);
    // Two quads of four vertices give 8, and two triangles of three indices per quad give 12.
    // Index 4 is therefore the first vertex of the hat, read below.
    ASSERT_EQ(combined->sharedMesh->vertices.size(), 8u);
    EXPECT_EQ(combined->sharedMesh->triangles.size(), 12u);
    EXPECT_EQ(combined->sharedMesh->vertices[4],
              engine::Vec3(1.5f, 2.5f, 0));  // the hat's corner in Role's space
}
