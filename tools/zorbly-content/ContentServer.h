#pragma once
// A static file server for a content-server folder, bound to the loopback interface.
#include <string>

class ContentServer {
  public:
    // Serves folder on 127.0.0.1:port (0 picks a free port) until the process ends. Returns false
    // when the folder is missing or the port cannot be bound.
    static bool Run(const std::string& folder, int port);
};
