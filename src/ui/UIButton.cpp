/*
 * Gives a button its icon, its pressed look and its action, all chosen by m_ButtonName. OnStart
 * binds the click and draws the stored state of a setting toggle. From then on OnClick plays the
 * sound and dispatches through one switch, passing the work to the managers, while OnFrame follows
 * the held state separately. Popups are opened and closed only by name through UIManager, so the
 * same code serves whichever canvas is current. Parts reached through Registered() may be absent,
 * and a button that depends on one then does nothing beyond the click sound.
 */
#include "ui/UIButton.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "ads/AdController.h"
#include "ads/RewardVideoType.h"
#include "audio/HapticFeedback.h"
#include "audio/SoundManager.h"
#include "audio/SoundName.h"
#include "game/DailyChallenge.h"
#include "game/GameManager.h"
#include "game/MoveHint.h"
#include "rules/KeyString.h"
#include "support/Leaderboard.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace qm {

namespace {

void PlayFx(SoundName s) {
    SoundManager::Instance()->PlaySoundFx(s);
}

void NotGoodToShowFocus() {
    AdController::Instance()->NotGoodToShowFocus();
}

bool Playing() {
    return GameManager::Instance()->m_Playing;
}

int Score() {
    return GameManager::Instance()->m_Score;
}

void ResetGame() {
    GameManager::Instance()->Reset();
}

}  // namespace

std::string UIButton::StoreLink() { return std::string("market://details?id=") + kAppIdentifier; }

eng::Button* UIButton::button() const { return gameObject().GetComponent<eng::Button>(); }

// Toggles draw their icon here, while OnFrame darkens the image of the button's own object. When
// m_Image is set to a separate image, the pressed look therefore leaves the icon's colour alone.
eng::Image* UIButton::TargetImage() const { return m_Image ? m_Image : gameObject().GetComponent<eng::Image>(); }

void UIButton::OnSceneStart() {
    if (eng::Button* b = button(); b && b->automationName.empty()) b->automationName = ButtonNameText(m_ButtonName);
}

void UIButton::OnStart() {
    // m_Bound keeps a repeated start from adding a second listener, which would run OnClick twice
    // per click and flip a toggle straight back.
    if (eng::Button* b = button(); b && !m_Bound) {
        b->AddListener([this] { OnClick(); });
        m_Bound = true;
    }
    eng::Prefs& prefs = scene().prefs();
    // Each stored toggle has a pair of sprite numbers, the first for a stored 1 and the second for
    // anything else. With nothing stored the default 1 applies, so a first run shows sprites 1, 3
    // and 5.
    switch (m_ButtonName) {
        case ButtonName::ButtonSound:
            SoundManager::Instance()->SetSprite(prefs.GetInt(KeyString::KEY_SETTING_SOUND, 1) == 1 ? 1 : 2, TargetImage());
            break;
        case ButtonName::ButtonMusic:
            SoundManager::Instance()->SetSprite(prefs.GetInt(KeyString::KEY_SETTING_MUSIC, 1) == 1 ? 3 : 4, TargetImage());
            break;
        case ButtonName::ButtonVibrate:
            SoundManager::Instance()->SetSprite(prefs.GetInt(KeyString::KEY_SETTING_VIBRATE, 1) == 1 ? 5 : 6, TargetImage());
            break;
        case ButtonName::ButtonHints:
            if (MoveHint* hint = MoveHint::Registered()) hint->ShowIcon(TargetImage());
            break;
        case ButtonName::ButtonHaptics:
            if (HapticFeedback* haptics = HapticFeedback::Registered()) haptics->ShowIcon(TargetImage());
            break;
        default:
            break;
    }
}

void UIButton::OnFrame() {
    eng::Button* b = button();
    eng::Image* face = gameObject().GetComponent<eng::Image>();
    // Work is done only when the held state changes. m_ShownPressed starts false, so the restoring
    // branch can't run before a press has stored a colour in m_RestColor.
    if (!b || !face || b->IsPressed() == m_ShownPressed) return;
    m_ShownPressed = b->IsPressed();
    if (m_ShownPressed) {
        // The colour is taken once per press, before darkening, so holding the button doesn't
        // darken it frame after frame. A channel of 0.5 becomes 0.47 and returns to exactly 0.5 on
        // release; alpha is unchanged.
        m_RestColor = face->color();
        face->SetColor({m_RestColor.r * 0.94f, m_RestColor.g * 0.94f, m_RestColor.b * 0.94f, m_RestColor.a});
    } else {
        face->SetColor(m_RestColor);
    }
}

void UIButton::OpenStorePage() {
    const std::string url = StoreLink();
    // The event is pushed before the link is tried, so it is there for scripts even when nothing
    // on the platform can open the address.
    scene().PushEvent("link", {{"url", url}});
    if (!scene().services().links().Open(url)) eng::Log::Info("store page: no opener for " + url);
    NotGoodToShowFocus();
    scene().prefs().SetInt(KeyString::KEY_RATE_US, 1);
}

void UIButton::OnClick() {
    // Comes before the dispatch, so buttons without an action still click, and ButtonSound asks
    // for its click before SoundClick changes the setting.
    PlayFx(SoundName::ButtonClick);
    UIManager* ui = UIManager::Instance();
    switch (m_ButtonName) {
        case ButtonName::ButtonSound:
            SoundManager::Instance()->SoundClick(TargetImage());
            break;
        case ButtonName::ButtonMusic:
            SoundManager::Instance()->MusicClick(TargetImage());
            break;
        case ButtonName::ButtonVibrate:
            SoundManager::Instance()->VibrateClick(TargetImage());
            break;
        case ButtonName::ButtonHints:
            if (MoveHint* hint = MoveHint::Registered()) hint->ToggleSetting(TargetImage());
            break;
        case ButtonName::ButtonHaptics:
            if (HapticFeedback* haptics = HapticFeedback::Registered()) haptics->ToggleSetting(TargetImage());
            break;
        case ButtonName::ButtonSetting:
            if (Playing()) ui->ShowPopup(PopupName::PopupSetting);
            break;
        case ButtonName::ButtonClose: {
            // A close button sits two levels below its popup's root.
            eng::Transform* parent = transform().Parent();
            eng::Transform* grand = parent ? parent->Parent() : nullptr;
            // One button name serves every popup: the popup is found from the button's place in
            // the hierarchy and closed by its own name. A button with no grandparent, or whose
            // grandparent has no UIPopup, closes nothing.
            if (UIPopup* popup = grand ? grand->gameObject().GetComponent<UIPopup>() : nullptr) ui->HidePopup(popup->m_PopUpName);
            break;
        }
        case ButtonName::ButtonRetrySetting:
            // A score of 2 or more asks for an interstitial first, while 0 or 1 goes straight on.
            // The score has to be read here because ResetGame runs in the shared case below.
            if (Score() >= 2) {
                AdController::Instance()->ShowInterstitial();
            }
            [[fallthrough]];
        case ButtonName::ButtonRetry:
            // Both popups are closed because this case serves the settings popup and the result
            // popup alike; UICanvas::HidePopup ignores the one that isn't active.
            ui->HidePopup(PopupName::PopupSetting);
            ui->HidePopup(PopupName::PopupResult);
            ResetGame();
            PlayFx(SoundName::StartGame);
            break;
        case ButtonName::ButtonLeaderboard:
            NotGoodToShowFocus();
            Leaderboard::Instance()->OnShowLeaderBoard();
            break;
        case ButtonName::ButtonResume:
            ui->HidePopup(PopupName::PopupSetting);
            break;
        case ButtonName::ButtonShare:
            ui->OnShare();
            break;
        case ButtonName::ButtonRate:
            OpenStorePage();
            break;
        case ButtonName::ButtonQuit:
            ui->ExitGame();
            break;
        case ButtonName::ButtonQuest:
            ui->ShowPopup(PopupName::PopupQuest);
            break;
        case ButtonName::ButtonStats:
            ui->ShowPopup(PopupName::PopupStats);
            break;
        case ButtonName::ButtonPlayOn:
            // Only asks for the video. PopupPlayOn is not closed and OnPlayOn is not called from
            // this case, unlike in ButtonNoThanks.
            AdController::Instance()->ShowRewardVideo(RewardVideoType::PLAY_ON);
            break;
        case ButtonName::ButtonNoThanks:
            GameManager::Instance()->OnPlayOn(false);
            ui->HidePopup(PopupName::PopupPlayOn);
            break;
        case ButtonName::ButtonTryMagicBlock:
            GameManager::Instance()->UseMagicBlock();
            ui->HidePopup(PopupName::PopupMagicBlock);
            break;
        case ButtonName::Button5Star:
            OpenStorePage();
            // Showing the result first puts it last in the canvas's open list; hiding PopupRateUs
            // then removes the entry beneath it, so the result stays on top and the list never
            // becomes empty in between.
            ui->ShowPopup(PopupName::PopupResult);
            ui->HidePopup(PopupName::PopupRateUs);
            break;
        case ButtonName::Button4Star:
            // Sets the same flag as OpenStorePage but without opening the store; ButtonCloseRate
            // leaves the flag as it was.
            scene().prefs().SetInt(KeyString::KEY_RATE_US, 1);
            ui->ShowPopup(PopupName::PopupResult);
            ui->HidePopup(PopupName::PopupRateUs);
            break;
        case ButtonName::ButtonCloseRate:
            ui->ShowPopup(PopupName::PopupResult);
            ui->HidePopup(PopupName::PopupRateUs);
            break;
        case ButtonName::ButtonDaily:
            if (DailyChallenge* daily = DailyChallenge::Registered()) daily->OnDailyButton();
            break;
        case ButtonName::ButtonDailyPlay:
            if (DailyChallenge* daily = DailyChallenge::Registered()) daily->OnPlayButton();
            break;
        case ButtonName::ButtonDailyLeave:
            if (DailyChallenge* daily = DailyChallenge::Registered()) daily->RequestLeave();
            break;
        // These have no action of their own beyond the click sound.
        case ButtonName::ButtonStart:
        case ButtonName::ButtonMessage:
            break;
    }
}

}  // namespace qm
