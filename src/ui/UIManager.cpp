#include "ui/UIManager.h"

#include "ads/AdController.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "support/SocialSdk.h"
#include "ui/UICanvas.h"

namespace qm {

UIManager::UIManager() = default;

void UIManager::OnSceneStart() {
    Register();
    SocialSdk::Instance()->Initialize();
}

void UIManager::ShowPopup(PopupName popupName) {
    if (m_CurrentCanvas) m_CurrentCanvas->ShowPopup(popupName);
}

void UIManager::HidePopup(PopupName popupName) {
    if (m_CurrentCanvas) m_CurrentCanvas->HidePopup(popupName);
}

void UIManager::ExitGame() {
    eng::Log::Info("quit requested");
    if (onQuit) onQuit();
}

void UIManager::OnShare() { StartSequence("coOnShare", coOnShare()); }

std::string UIManager::ShareText(int score) {
    return "Wow! I've just " + std::to_string(score) + " in Quillmere - Fernglow!";
}

std::string UIManager::ScreenshotPath() const { return scene().services().files().DataDir() + "/Screenshot.png"; }

eng::Sequence UIManager::coOnShare() {
    // The frame must be fully drawn before it is read.
    co_await eng::EndOfFrame();
    AdController::Instance()->NotGoodToShowFocus();
    plat::Services& services = scene().services();
    plat::Bitmap shot = scene().Capture();
    // The picture is shared as plain RGB: every pixel opaque.
    for (std::size_t i = 3; i < shot.pixels.size(); i += 4) shot.pixels[i] = 255;
    const std::string path = ScreenshotPath();
    const std::string temp = path + ".tmp";
    // Written beside the old picture, then renamed over it, so a share in progress never reads
    // half a file.
    if (shot.width <= 0 || !services.images().SavePng(temp, shot) || !services.files().Rename(temp, path)) {
        services.files().Remove(temp);
        eng::Log::Info("share: could not write the screenshot to " + path);
        co_return;
    }
    const std::string text = ShareText(GameManager::Instance()->m_Score);
    co_await eng::WaitSeconds(0.5f);
    // A platform with a share sheet of its own (the browser's) takes the picture and the text.
    std::string note;
    if (services.share().Share(path, text, note)) {
        eng::Log::Info("share: " + path + " \"" + text + "\"");
        scene().PushEvent("share", {{"path", path}, {"text", text}});
        if (m_ShareNote && !note.empty()) StartSequence("coShowShareNote", coShowShareNote(note));
        co_return;
    }
    // The desktop's share: the text on the clipboard, a note where the picture is, and the event.
    const bool copied = services.clipboard().SetText(text);
    if (!copied) eng::Log::Info("share: no clipboard for the text");
    eng::Log::Info("share: " + path + " \"" + text + "\"");
    scene().PushEvent("share", {{"path", path}, {"text", text}});
    if (m_ShareNote)
        StartSequence("coShowShareNote", coShowShareNote("Picture saved to " + path + "\n" +
                                                         (copied ? "Text copied to the clipboard" : text)));
}

eng::Sequence UIManager::coShowShareNote(std::string text) {
    if (m_ShareNoteText) m_ShareNoteText->SetText(text);
    m_ShareNote->SetActive(true);
    m_ShareNote->transform().SetAsLastSibling();
    co_await eng::WaitSeconds(m_ShareNoteSeconds);
    m_ShareNote->SetActive(false);
}

}  // namespace qm
