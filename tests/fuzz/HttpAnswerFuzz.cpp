// The HTTP layer's answer handling: a server on 127.0.0.1 answers the promotion request and the
// banner download with the input's bytes, raw (status line, headers, chunked or cut-short bodies,
// any bytes at all). A transfer succeeds only with status 200; a body or header block never
// passes its cap; the intro's reading of the answer gives a banner name the game makes; and a
// download keeps a file only when it succeeded, never beside a temporary file.
#include "FuzzSupport.h"

#include "PromotionFetch.h"

#include <engine/Http.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

// Answers every connection with the current bytes and closes it.
class RawServer {
public:
    RawServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        fuzz::require(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                          ::listen(listener_, 16) == 0,
                      "the local server listens");
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        std::thread([this] { serve(); }).detach();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void answerWith(std::string bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        answer_ = std::move(bytes);
    }

private:
    void serve() {
        for (;;) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // The request head, then the answer, then the end of the connection.
            std::string head;
            char buffer[4096];
            while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                head.append(buffer, size_t(n));
            }
            std::string answer;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                answer = answer_;
            }
            for (size_t sent = 0; sent < answer.size();) {
                const ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += size_t(n);
            }
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        }
    }
    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string answer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& root = fuzz::setUpEngine();
    static RawServer* server = [] {
        setenv("no_proxy", "127.0.0.1", 1);
        setenv("NO_PROXY", "127.0.0.1", 1);
        PromotionFetch::globalInit();
        // Small caps and a short time-out keep each input cheap; the rules are the same.
        PromotionFetch::options().timeoutMs = 1000;
        PromotionFetch::options().maxBytes = 64 * 1024;
        PromotionFetch::options().maxHeaderBytes = 16 * 1024;
        return new RawServer;
    }();
    server->answerWith(std::string(reinterpret_cast<const char*>(data), size));
    const PromotionFetch::Options& opts = PromotionFetch::options();

    // The promotion request, as the intro makes it and reads it.
    PromotionFetch::Result r = PromotionFetch::get(server->base() + "/?title=tessel", {false, true, nullptr});
    fuzz::require(!r.succeeded || r.status == 200, "only status 200 succeeds");
    fuzz::require(r.body.size() <= opts.maxBytes, "the body stays under its cap");
    fuzz::require(r.headers.size() <= opts.maxHeaderBytes, "the headers stay under their cap");
    engine::HttpRequest* request = engine::HttpRequest::create();
    engine::HttpResponse* response = engine::HttpResponse::create(request);
    response->setSucceed(r.succeeded);
    response->setResponseCode(r.status);
    response->responseData().assign(r.body.begin(), r.body.end());
    if (response->isSucceed()) {
        const std::vector<char>& body = response->getResponseData();
        if (const auto answer = PromotionFetch::parseAnswer(std::string(body.begin(), body.end()))) {
            const std::string name = PromotionFetch::bannerFileName(answer->imageUrl);
            fuzz::require(name.empty() || name.rfind(PromotionFetch::kBannerPrefix, 0) == 0,
                          "a banner name is one the game makes");
        }
    }

    // The banner download.
    const std::string dir = root + "data/";
    const std::string path = dir + "promo_fuzz.png";
    std::filesystem::remove(path);
    const bool kept = PromotionFetch::downloadToFile(server->base() + "/promo.png", path, nullptr);
    fuzz::require(kept == std::filesystem::exists(path), "a file stands exactly when it was kept");
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        fuzz::require(entry.path().filename().string().rfind(".promo_fuzz.png.", 0) != 0,
                      "no temporary file stays behind");
    fuzz::drainPool();
    return 0;
}
