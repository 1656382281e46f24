/*
 * Keeps only the newest text and counts each call, repeats included.
 */
#include "platform/null/RecordingClipboard.h"

namespace plat {

bool RecordingClipboard::SetText(const std::string& text) {
    m_Text = text;
    ++m_Count;
    return true;
}

}  // namespace plat
