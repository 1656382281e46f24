/*
 * Logs the URL whatever the answer, so refused opens are kept too.
 */
#include "platform/null/RecordingLinks.h"

namespace plat {

bool RecordingLinks::Open(const std::string& url) {
    m_Urls.push_back(url);
    return m_Opens;
}

}  // namespace plat
