#include "ContentServer.h"

#include <httplib.h>

#include <filesystem>
#include <iostream>

bool ContentServer::Run(const std::string& folder, int port) {
    httplib::Server server;
    if (!std::filesystem::is_directory(folder) || !server.set_mount_point("/", folder)) {
        std::cerr << "zorbly-content: " << folder << " is not a folder\n";
        return false;
    }
    // httplib's default also shares the port (SO_REUSEPORT): a second server would bind beside an old one
    // and half the requests would reach a folder nobody meant.
    server.set_socket_options([](socket_t socket) {
        const int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::cout << response.status << " " << request.path << std::endl;
    });
    int bound = port == 0 ? server.bind_to_any_port("127.0.0.1")
                          : (server.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound < 0) {
        std::cerr << "zorbly-content: cannot listen on 127.0.0.1:" << port
                  << " (is another server using it?)\n";
        return false;
    }
    std::cout << "serving " << folder << " at http://127.0.0.1:" << bound << "/" << std::endl;
    return server.listen_after_bind();
}
