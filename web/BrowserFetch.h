#pragma once
// The promotion transfers through the browser's fetch (PromotionFetch::setAsyncTransport):
// http and https only, redirects followed as the browser follows them, the options' time-out and
// body cap, success only for status 200. The server must allow the page's origin (CORS); a
// refused or failed request is a failed transfer with the browser's reason.
namespace web {

void installBrowserFetch();

}  // namespace web
