/*
 * Names the HTTP status codes in use and sorts any status into error classes.
 */
#pragma once

namespace Engine::HttpStatus {

inline constexpr int Ok = 200;
inline constexpr int BadRequest = 400;
inline constexpr int Unauthorised = 401;
inline constexpr int Forbidden = 403;
inline constexpr int NotFound = 404;
inline constexpr int RequestTimeout = 408;
inline constexpr int TooEarly = 425;
inline constexpr int TooManyRequests = 429;
inline constexpr int GatewayTimeout = 504;

// There is no upper bound: 600 is an error but not a server error. A status of 0 is neither.
constexpr bool IsError(int status) { return status >= 400; }
constexpr bool IsServerError(int status) { return status >= 500 && status <= 599; }
constexpr bool IsTimeout(int status) { return status == RequestTimeout || status == GatewayTimeout; }

}  // namespace Engine::HttpStatus
