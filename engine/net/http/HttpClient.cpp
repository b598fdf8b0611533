/*
 * Send sets up a libcurl easy handle and files it under a fresh id, after which the transfer
 * advances only when Poll runs. Poll drives curl, finds the Transfer of each finished handle by
 * the id stored with it, lets Finish turn curl's result into an HttpResponse, and calls the
 * completions last. Curl's callbacks write straight into the Transfer, so it stays at one heap
 * address until its handle has left the multi handle.
 */
#include "engine/net/http/HttpClient.h"

#include <curl/curl.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine::net {

// Owns what curl only points to while the request runs: the request body, the header list and the
// error buffer.
struct HttpClient::Transfer {
    uint64_t id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpRequest request;
    HttpResponse response;
    Completion completion;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    long timeoutMilliseconds = 0;
    size_t maxResponseBytes = 0;
    // Set when the body ran past maxResponseBytes, which ends the transfer.
    bool tooLarge = false;

    // The easy handle goes first because it still refers to the header list. Poll and CancelAll
    // take it out of the multi handle before this runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

namespace {
// Curl calls this once per header line, without a terminating null, hence the explicit length.
// "Content-Type: text/html\r\n" is stored as "Content-Type" and "text/html"; a value of nothing
// but blanks is stored empty.
size_t AppendHeader(char* data, size_t size, size_t count, void* user) {
    auto* headers = static_cast<HttpHeaders*>(user);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) headers->clear();  // a new response (after a redirect or 100 Continue)
    // Splitting at the first colon keeps later colons, such as those in a URL, inside the value.
    auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        auto first = value.find_first_not_of(" \t");
        auto last = value.find_last_not_of(" \t\r\n");
        value = first == std::string::npos ? "" : value.substr(first, last - first + 1);
        headers->emplace_back(line.substr(0, colon), value);
    }
    return size * count;
}

// Header names are compared without regard to case, so a caller's "accept" counts as "Accept".
bool HasHeader(const HttpHeaders& headers, const char* name) {
    for (auto& [key, value] : headers) {
        if (curl_strequal(key.c_str(), name)) return true;
    }
    return false;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};
}  // namespace

// Returning less than was offered makes curl abort the transfer. With a limit of 10 and 8 bytes
// held, 2 more are accepted, while 3 more would make 11 and end it.
size_t HttpClient::AppendBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::string& body = transfer->response.body;
    const size_t bytes = size * count;
    // An answer without Content-Length, or with a false one, is stopped here.
    if (body.size() + bytes > transfer->maxResponseBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    body.append(data, bytes);
    return bytes;
}

HttpClient::HttpClient() {
    // Its construction ends before the client's does, so for a static client such as Shared()
    // curl's global cleanup runs after the client's destructor.
    static CurlGlobal global;
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // The handler holds this client's address, so it must go before the client does. The id check
    // keeps the number from being used on an engine that never issued it.
    if (attachedEngine_ && Engine::Exists() && Engine::Current().instanceId() == attachedEngine_)
        Engine::Current().RemovePhaseHandler(phaseHandler_);
    CancelAll();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpClient& HttpClient::Shared() {
    static HttpClient client;
    return client;
}

// Attaching again to the same engine does nothing, so Poll is not registered twice for a frame.
void HttpClient::AttachTo(Engine& engine) {
    // Compared by id: a later engine may be built where an earlier one was freed.
    if (attachedEngine_ == engine.instanceId()) return;
    attachedEngine_ = engine.instanceId();
    phaseHandler_ = engine.AddPhaseHandler(FramePhase::NetworkDispatch, [this] { Poll(); });
}

uint64_t HttpClient::Send(HttpRequest request, Completion completion) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = nextId_++;
    transfer->request = std::move(request);
    transfer->completion = std::move(completion);
    // Limits are settled here, so a later SetDefaultLimits does not touch requests already sent.
    transfer->timeoutMilliseconds =
        transfer->request.timeoutMilliseconds > 0 ? transfer->request.timeoutMilliseconds : defaults_.timeoutMilliseconds;
    transfer->maxResponseBytes =
        transfer->request.maxResponseBytes > 0 ? transfer->request.maxResponseBytes : defaults_.maxResponseBytes;
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    // Refers to the copy inside the heap Transfer, so the pointers handed to curl below stay valid
    // when the unique_ptr moves into the map.
    const HttpRequest& r = transfer->request;

    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which would be unsafe in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, AppendHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->response.headers);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<uintptr_t>(transfer->id)));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer->timeoutMilliseconds);
    // Refuses an announced length at once, before any of the body is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxResponseBytes));
    if (r.method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        if (r.method == "POST") curl_easy_setopt(easy, CURLOPT_POST, 1L);
        else curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
        // The size is given because the body may contain null bytes, where curl would otherwise
        // stop counting.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    }
    curl_slist* list = nullptr;
    for (auto& [key, value] : r.headers) {
        // "Name;" is curl's way of sending a header with an empty value.
        std::string line = value.empty() ? key + ";" : key + ": " + value;
        list = curl_slist_append(list, line.c_str());
    }
    // A name with nothing after the colon tells curl to leave out the header it would add by
    // itself.
    if (!HasHeader(r.headers, "Accept")) list = curl_slist_append(list, "Accept:");
    list = curl_slist_append(list, "Expect:");
    transfer->headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    uint64_t id = transfer->id;
    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    transfers_[id] = std::move(transfer);
    return id;
}

namespace {
HttpFailure FailureOf(int curlCode) {
    switch (curlCode) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return HttpFailure::NoConnection;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpFailure::TimedOut;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpFailure::TooLarge;
        default:
            return HttpFailure::Other;
    }
}
}  // namespace

// Any HTTP status, 404 included, counts as completed when curl reports success; succeeded() is
// what looks at the status.
void HttpClient::Finish(Transfer& transfer, int curlCode) {
    HttpResponse& response = transfer.response;
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = status;
    if (curlCode == CURLE_OK) {
        response.completed = true;
        return;
    }
    response.completed = false;
    // The flag is asked first: curl reports the abort from AppendBody as a write error, which
    // FailureOf would call Other.
    response.failure = transfer.tooLarge ? HttpFailure::TooLarge : FailureOf(curlCode);
    if (response.failure == HttpFailure::TooLarge) {
        response.error = "the answer is larger than " + std::to_string(transfer.maxResponseBytes) + " bytes";
    } else if (response.failure == HttpFailure::TimedOut) {
        response.error = "no answer within " + std::to_string(transfer.timeoutMilliseconds) + " ms (" +
                         (transfer.errorBuffer[0] ? transfer.errorBuffer : "timed out") + ")";
    } else {
        response.error = transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    }
    if (response.error.empty()) response.error = "the request failed (curl code " + std::to_string(curlCode) + ")";
    // A part of an answer is no answer; nor is it kept.
    std::string().swap(response.body);
}

void HttpClient::Poll() {
    if (transfers_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    std::vector<std::unique_ptr<Transfer>> done;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(privateData));
        auto it = transfers_.find(id);
        if (it == transfers_.end()) continue;
        // The result is read before the handle is removed, because curl's message does not outlive
        // the removal.
        Finish(*it->second, message->data.result);
        curl_multi_remove_handle(multi, message->easy_handle);
        done.push_back(std::move(it->second));
        transfers_.erase(it);
    }
    // Completions run after the bookkeeping, so they may start new requests.
    for (auto& transfer : done) {
        if (!transfer->completion) continue;
        // A standard exception from one completion is logged here, so the remaining ones still
        // run.
        try {
            transfer->completion(transfer->response);
        } catch (const std::exception& e) {
            Log::Error(std::string("an HTTP completion failed: ") + e.what());
        }
    }
}

// Each round waits up to 20 ms for socket activity. Requests started by completions are waited for
// too, and on a false return the unfinished ones stay in flight.
bool HttpClient::WaitForAll(int timeoutMilliseconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMilliseconds);
    while (!transfers_.empty()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        int ready = 0;
        curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, 20, &ready);
        Poll();
    }
    return true;
}

void HttpClient::CancelAll() {
    for (auto& [id, transfer] : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    transfers_.clear();
}

}  // namespace engine::net
