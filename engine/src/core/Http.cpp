/*
 * Ties the lifetimes of HTTP requests and responses together by reference counts: a request
 * retains its target, a response retains its request, and each destructor releases what is held.
 */
#include "engine/Http.h"

namespace engine {

HttpRequest* HttpRequest::create() { return autoreleased(new HttpRequest()); }

HttpRequest::~HttpRequest() {
    callback_ = nullptr;
    if (target_) target_->release();
}

const char* HttpRequest::getMethodName() const {
    switch (method_) {
        case Method::Get: return "GET";
        case Method::Post: return "POST";
        case Method::Put: return "PUT";
        case Method::Delete: return "DELETE";
    }
    return "GET";
}

void HttpRequest::setTarget(Ref* target) {
    // Retained before the old one is released, so setting the same target again cannot destroy it.
    if (target) target->retain();
    if (target_) target_->release();
    target_ = target;
}

HttpResponse* HttpResponse::create(HttpRequest* request) {
    auto* r = new HttpResponse();
    r->request_ = request;
    if (request) request->retain();
    return autoreleased(r);
}

HttpResponse::~HttpResponse() {
    if (request_) request_->release();
}

}  // namespace engine
