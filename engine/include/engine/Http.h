#pragma once
// Plain containers for an HTTP exchange. The engine performs no transfer: the game fills a
// request, does the transfer itself (libcurl) and hands a response to the request's call-back.
// The request retains its target until it is destroyed.
#include "engine/Ref.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Method { Get, Post, Put, Delete };
    static HttpRequest* create();

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setMethod(Method m) { method_ = m; }
    Method getMethod() const { return method_; }
    const char* getMethodName() const;  // "GET", "POST", ...
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setRequestData(const char* data, std::size_t size) { body_.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return body_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // `target` is retained by the request. The call-back receives the request's target as sender.
    template <class T, class M>
    void setResponseCallback(T* target, void (M::*selector)(Ref* sender, HttpResponse* response)) {
        static_assert(std::is_base_of_v<M, T>);
        setTarget(target);
        callback_ = [target, selector](HttpResponse* r) { (target->*selector)(target, r); };
    }
    Ref* getTarget() const { return target_; }
    bool hasCallback() const { return static_cast<bool>(callback_); }
    // Calls the call-back (if any) with `response`.
    void invokeCallback(HttpResponse* response) const {
        if (callback_) callback_(response);
    }

    ~HttpRequest() override;

private:
    void setTarget(Ref* target);
    std::string url_;
    Method method_ = Method::Get;
    std::vector<std::string> headers_;
    std::vector<char> body_;
    std::string tag_;
    void* userData_ = nullptr;
    Ref* target_ = nullptr;
    std::function<void(HttpResponse*)> callback_;
};

class HttpResponse : public Ref {
public:
    // Retains `request`.
    static HttpResponse* create(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return request_; }
    // True when the transfer completed (the game decides what counts, e.g. status 200).
    void setSucceed(bool ok) { succeed_ = ok; }
    bool isSucceed() const { return succeed_; }
    void setResponseCode(long code) { code_ = code; }
    long getResponseCode() const { return code_; }
    std::vector<char>& responseData() { return data_; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::vector<char>& responseHeader() { return header_; }
    const std::vector<char>& getResponseHeader() const { return header_; }
    void setErrorBuffer(const std::string& e) { error_ = e; }
    const std::string& getErrorBuffer() const { return error_; }

    ~HttpResponse() override;

private:
    HttpRequest* request_ = nullptr;
    bool succeed_ = false;
    long code_ = 0;
    std::vector<char> data_, header_;
    std::string error_;
};

}  // namespace engine
