// Bytes per second for a 50 MB download from a server on 127.0.0.1: through WWW::Create and the
// platform request (the HTTP client pumped as the main run loop does, the bytes kept by the
// connection), beside a raw libcurl easy transfer appending the same bytes to one buffer.
#include "TestSupport/LocalHttpServer.h"

#include "Network/HttpClient.h"
#include "WebRequests/iPhoneWWW.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <string>
#include <vector>

namespace
{
const size_t kBytes = 50u << 20;

LocalHttpServer& Server()
{
    static const std::string body(kBytes, 'w');
    static LocalHttpServer server([](const HttpServerRequest&, HttpServerConnection& connection) {
        connection.Respond(200, "OK", body);
    });
    return server;
}

void BM_RequestDownload(benchmark::State& state)
{
    InstallPlatformWebRequests();
    const std::string url = Server().Url("/big");
    for (auto _ : state)
    {
        WWW* request = WWW::Create(url, nullptr, -1, {});
        while (!request->IsDownloadingDone())
            HttpClient::Get().Pump(1);
        if (request->GetError() != nullptr || request->GetSize() != kBytes)
        {
            state.SkipWithError("the download failed");
            request->Release();
            return;
        }
        request->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_RequestDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

size_t Append(char* data, size_t size, size_t count, void* user)
{
    static_cast<std::vector<char>*>(user)->insert(static_cast<std::vector<char>*>(user)->end(), data, data + size * count);
    return size * count;
}

void BM_RawCurlDownload(benchmark::State& state)
{
    const std::string url = Server().Url("/big");
    std::vector<char> bytes;
    for (auto _ : state)
    {
        bytes.clear();
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &bytes);
        const CURLcode result = curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        if (result != CURLE_OK || bytes.size() != kBytes)
        {
            state.SkipWithError("the download failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}
BENCHMARK(BM_RawCurlDownload)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
