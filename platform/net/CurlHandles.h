#pragma once

#include <curl/curl.h>

#include <memory>

// Owners of libcurl's handles; not part of the platform's interface.
namespace platform::net {

struct CurlEasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;

struct CurlMultiCleanup {
    void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
using CurlMulti = std::unique_ptr<CURLM, CurlMultiCleanup>;

struct CurlListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlList = std::unique_ptr<curl_slist, CurlListFree>;

// The easy handle's transfer on the multi handle, taken off again when the scope ends: a multi
// handle must not be cleaned up while it still carries one. Taking off a transfer whose name
// lookup is pending waits for the lookup, unless the easy handle has CURLOPT_QUICK_EXIT.
class CurlTransfer {
public:
    CurlTransfer(CURLM* multi, CURL* easy)
        : multi_(multi)
        , easy_(easy)
        , added_(curl_multi_add_handle(multi, easy) == CURLM_OK)
    {
    }
    ~CurlTransfer()
    {
        if (added_)
            curl_multi_remove_handle(multi_, easy_);
    }
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    explicit operator bool() const { return added_; }

private:
    CURLM* multi_;
    CURL* easy_;
    bool added_;
};

} // namespace platform::net
