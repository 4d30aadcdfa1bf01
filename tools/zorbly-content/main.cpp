// zorbly-content: packs content folders into bundles, writes manifests, prepares and serves a
// content-server folder.
#include <charconv>
#include <filesystem>
#include <iostream>

#include "ContentServer.h"
#include "SignCommand.h"
#include "SyncCommand.h"
#include "bundles/BundleArchive.h"
#include "bundles/ManifestBuilder.h"
#include "engine/CommandLine.h"

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  zorbly-content pack SRC_DIR OUT.assetbundle\n"
    "  zorbly-content manifest ROOT [--compress SERVER_DIR]\n"
    "  zorbly-content sync --data-dir DIR [--packaged ROOT] [--server URL]\n"
    "  zorbly-content serve DIR [--port N]\n"
    "  zorbly-content keygen PRIVATE.pem\n"
    "  zorbly-content sign --key PRIVATE.pem FILE\n"
    "  zorbly-content --help\n"
    "exit codes: 0 done, 1 the command failed, 2 no or an unknown command\n";

// Returns the exit code 1 so that a handler can report and leave in one statement.
int Fail(const std::string& message) {
    std::cerr << "zorbly-content: " << message << "\n";
    return 1;
}

int Pack(const engine::CommandLine& line) {
    if (line.Positional().size() != 2) return Fail("pack needs SRC_DIR and OUT.assetbundle");
    std::string error = BundleArchive::Pack(line.Positional()[0], line.Positional()[1]);
    return error.empty() ? 0 : Fail(error);
}

// The manifest is built once and written into ROOT, then the same object serves for the optional
// server copy. A failed first write skips that copy, and either failure ends in the shared error
// check.
int Manifest(const engine::CommandLine& line) {
    if (line.Positional().size() != 1) return Fail("manifest needs ROOT");
    const std::string& root = line.Positional()[0];
    // A mistyped ROOT would otherwise gain an empty manifest of its own.
    if (std::error_code code;
        !std::filesystem::is_directory(std::filesystem::path(root) / "AssetsBundle", code))
        return Fail(root + " holds no AssetsBundle folder");
    AssetsBundleManifest manifest = ManifestBuilder::Build(root);
    std::string error = ManifestBuilder::Write(root, manifest);
    if (error.empty()) {
        if (auto serverDir = line.Value("--compress"))
            error = ManifestBuilder::WriteServerCopy(root, manifest, *serverDir);
    }
    if (!error.empty()) return Fail(error);
    std::cout << manifest.ResHashValues.size() << " bundles listed\n";
    return 0;
}

int Sync(const engine::CommandLine& line) {
    auto dataDir = line.Value("--data-dir");
    if (!dataDir || !line.Positional().empty())
        return Fail("sync needs --data-dir DIR and no other arguments");
    // Options left out are passed on as empty optionals, which lets SyncCommand::Run choose its
    // defaults for the packaged area and the server.
    return SyncCommand::Run({*dataDir, line.Value("--packaged"), line.Value("--server")});
}

int Serve(const engine::CommandLine& line) {
    if (line.Positional().size() != 1) return Fail("serve needs DIR");
    int port = 8000;
    if (auto text = line.Value("--port")) {
        // Comparing end with the end of the text rejects trailing characters: "80x" parses as 80
        // but stops before the x. "70000" parses in full and is then refused by the range, while 0
        // is accepted.
        auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), port);
        if (error != std::errc() || end != text->data() + text->size() || port < 0 || port > 65535) {
            return Fail("--port needs a number from 0 to 65535");
        }
    }
    return ContentServer::Run(line.Positional()[0], port) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kUsage;
        return 2;
    }
    // Help is looked for before the command name is matched, so it needs no valid command. It goes
    // to stdout with exit code 0, unlike the usage text for a missing command.
    if (engine::CommandLine::AsksForHelp(argc, argv)) {
        std::cout << kUsage << SignCommand::kHelp;
        return 0;
    }
    const std::string command = argv[1];
    struct Command {
        const char* name;
        std::set<std::string> options;
        int (*run)(const engine::CommandLine&);
    };
    // A row ties a command name to the options its parser is told about and to its handler. An
    // option that a handler reads with Value has to be in its row as well.
    const Command commands[] = {
        {"pack", {}, Pack},
        {"manifest", {"--compress"}, Manifest},
        {"sync", {"--data-dir", "--packaged", "--server"}, Sync},
        {"serve", {"--port"}, Serve},
        {"keygen", {}, SignCommand::Keygen},
        {"sign", {"--key"}, SignCommand::Sign},
    };
    for (const Command& candidate : commands) {
        if (command != candidate.name) continue;
        // Parsing starts at index 2, after the program and command names. A parse error goes
        // through Fail and exits with 1; code 2 is kept for a missing or unknown command.
        engine::CommandLine line(argc, argv, 2, candidate.options);
        return line.Valid() ? candidate.run(line) : Fail(line.Error());
    }
    std::cerr << "zorbly-content: unknown command \"" << command << "\"\n" << kUsage;
    return 2;
}
