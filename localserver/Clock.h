#pragma once

namespace Brim::LocalServer {

/// The server's time, in seconds since 1970: the machine's, until a test moves it.
class Clock {
public:
    double Now() const;
    void Set(double time);
    /// A frozen clock moves only when it is set.
    void SetFrozen(bool frozen);

private:
    double Base() const;

    double m_offset = 0;
    bool m_frozen = false;
};

}  // namespace Brim::LocalServer
