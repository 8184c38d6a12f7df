#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (an ephemeral port) for the promotion tests: each path
// gets a canned reply, every request line is recorded, and a reply can be made to hang (never
// answer) until the server stops, or trickle its body. One connection per request
// ("Connection: close").
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::vector<std::string> headers;  // extra "Name: value" lines
        bool hang = false;                 // read the request, then never answer (until released)
        long announcedLength = -1;         // Content-Length to claim (-1: the body's size, -2: none)
        // A slow server: the head at once, then the body `trickleBytes` at a time with
        // `trickleMs` between pieces. releaseHung() sends the rest at once; stopping drops it.
        std::size_t trickleBytes = 0;
        int trickleMs = 0;
    };

    static Reply reply(int status, std::string body, std::vector<std::string> headers = {}) {
        Reply r;
        r.status = status;
        r.body = std::move(body);
        r.headers = std::move(headers);
        return r;
    }

    LocalHttpServer();   // listening when constructed
    ~LocalHttpServer();  // stops, wakes hung replies, joins every thread

    int port() const { return port_; }
    std::string baseAddress() const;  // "http://127.0.0.1:<port>"

    // The reply for a path (the part before '?'); unknown paths get 404.
    void setReply(const std::string& path, Reply reply);

    // Hung replies close their connection without an answer; trickled ones send the rest.
    void releaseHung();

    std::vector<std::string> requestLines() const;
    // Requests seen for a path (the part before '?').
    int hits(const std::string& path) const;
    // The whole request head (request line and headers) of the last request for a path.
    std::string lastRequestHead(const std::string& path) const;

    // A port on 127.0.0.1 where nothing listens (bound, then closed).
    static int closedPort();

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    bool released_ = false;
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> lines_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::string> heads_;
    std::vector<std::thread> workers_;
};
