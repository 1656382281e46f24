#pragma once
// A clipboard for unit tests: keeps the last text put on it.
#include <string>

#include "platform/Services.h"

namespace plat {

/// Remembers the last SetText() and how many there were; every call succeeds.
class RecordingClipboard : public Clipboard {
public:
    /// Keeps `text` as the clipboard's contents; returns true.
    bool SetText(const std::string& text) override;
    /// The last text set ("" before any).
    const std::string& Text() const { return m_Text; }
    /// Number of SetText() calls.
    int SetCount() const { return m_Count; }

private:
    std::string m_Text;
    int m_Count = 0;
};

}  // namespace plat
