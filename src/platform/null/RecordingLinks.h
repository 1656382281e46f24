#pragma once
// A link opener for unit tests: remembers every URL it was asked to open.
#include <string>
#include <vector>

#include "platform/Services.h"

namespace plat {

/// Records opened links; answers Open() with a configurable result (success by default).
class RecordingLinks : public LinkOpener {
public:
    /// `opens` is what every Open() returns.
    explicit RecordingLinks(bool opens = true) : m_Opens(opens) {}
    /// Records `url` and returns the configured result.
    bool Open(const std::string& url) override;
    /// Every URL passed to Open(), oldest first.
    const std::vector<std::string>& Urls() const { return m_Urls; }

private:
    bool m_Opens;
    std::vector<std::string> m_Urls;
};

}  // namespace plat
