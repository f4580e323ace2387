#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

namespace Brim::LocalServer {

/// How often each of many askers may do one thing: a burst at once, then one more each `secondsEach`. It lives in
/// memory only, as a service's limits of rate do, and forgets the askers that have their whole burst again.
class RateBounds {
public:
    RateBounds(double burst, double secondsEach) : m_burst(burst), m_secondsEach(secondsEach) {}

    /// Takes one turn of the asker's at `now` (the server's clock, which may go back); false when none is left.
    bool Take(const std::string& asker, double now);
    /// Seconds until the asker has a turn again; 0 when he has one.
    double SecondsToWait(const std::string& asker, double now) const;

private:
    struct Bucket {
        double turns = 0;
        double time = 0;
    };

    double TurnsAt(const Bucket& bucket, double now) const;
    void ForgetTheRested(double now);

    double m_burst;
    double m_secondsEach;
    std::unordered_map<std::string, Bucket> m_buckets;
};

}  // namespace Brim::LocalServer
