#pragma once
// The connection side of web requests: one delegate per request runs its transfer on the
// player's HTTP client and reports back to its iPhoneWWW through six callbacks, on the main
// thread, in the order the transfer delivers them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class iPhoneWWW;
class OrbelWWWConnectionDelegate;

typedef std::map<std::string, std::string> WWWHeaderDictionary;

OrbelWWWConnectionDelegate* WWWConnectionStartGet(iPhoneWWW* owner, const WWWHeaderDictionary& headers, const char* url);
// The body's length replaces any "Content-Length" among the headers.
OrbelWWWConnectionDelegate* WWWConnectionStartPost(iPhoneWWW* owner, const WWWHeaderDictionary& headers, const char* url,
                                                   const uint8_t* body, size_t length);
// Stops the transfer and frees the delegate.
void WWWConnectionDestroy(OrbelWWWConnectionDelegate* delegate);
// The bytes received so far (null before any data) and their count.
const uint8_t* WWWConnectionGetBytes(OrbelWWWConnectionDelegate* delegate);
size_t WWWConnectionGetLength(OrbelWWWConnectionDelegate* delegate);
// The address requested (rebuilt without user and password when it had them).
const std::string& WWWConnectionGetURL(OrbelWWWConnectionDelegate* delegate);
// Whether the transfer still runs (not finished, failed or stopped).
bool WWWConnectionIsRunning(OrbelWWWConnectionDelegate* delegate);
// Stops the transfer at once; the request stays not done.
void WWWConnectionAbort(OrbelWWWConnectionDelegate* delegate);

// Splits "scheme://user:password@host:port/path?query#fragment" into the credentials and the
// address scheme://host:port/path#fragment (the query is not carried over); false, touching
// nothing, when the address has no user part or does not parse.
bool ExtractUserPassFromUrl(const std::string& url, std::string& user, std::string& password, std::string& rebuilt);
