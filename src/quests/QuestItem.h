#pragma once
// One row of the quest panel: a quest's title, requirement, progress, reward shape and buttons.
#include "engine/Component.h"
#include "engine/Sprite.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace qm {

class PanelQuest;
class Quest;

/// Sits on the root of one item made from PanelQuest::m_QuestItemPrefab. The item has two faces:
/// in progress (title, requirement, bar, percentage, and the video buttons of video quests) and
/// completed (title, requirement, the use or used button, and the time left of a timed video
/// quest). The template's buttons are bound to OnUse, OnUsed and OnVideo.
class QuestItem : public eng::Component {
public:
    eng::Text* m_TextName = nullptr;      ///< title on the in-progress face
    eng::Text* m_TextRequid = nullptr;    ///< requirement on the in-progress face
    eng::Text* m_TextName2 = nullptr;     ///< title on the completed face
    eng::Text* m_TextRequid2 = nullptr;   ///< requirement on the completed face
    eng::Text* m_TextPercent = nullptr;   ///< "57%"
    eng::Image* m_ImageProgress = nullptr;  ///< the bar (fill amount = percent / 100)
    eng::GameObject* m_ObjectInProgress = nullptr;
    eng::GameObject* m_ObjectCompleted = nullptr;
    eng::GameObject* m_ButtonUse = nullptr;   ///< switches the reward shape on
    eng::GameObject* m_ButtonUsed = nullptr;  ///< shown while the shape is on; switches it off
    int currentId = 0;                        ///< the quest's id
    eng::GameObject* m_ShapePos1 = nullptr;   ///< where the shape copy sits on the in-progress face
    eng::GameObject* m_ShapePos2 = nullptr;   ///< ... and on the completed face
    eng::GameObject* m_ButtonTry = nullptr;   ///< the single video of a timed video quest
    eng::GameObject* m_ButtonX5 = nullptr;    ///< the button of the five-video quest
    eng::Image* m_X5Text = nullptr;           ///< digit: videos still needed by the five-video quest
    eng::Text* m_Time = nullptr;              ///< time left until a timed video quest reopens
    eng::Image* m_ImageUse = nullptr;         ///< the use button's picture
    eng::SpriteRef m_UseSprite;               ///< use look: the shape has been switched on before
    eng::SpriteRef m_GetSPrite;               ///< get look: never switched on yet

    /// Names of the item's buttons for the automation interface, followed by the quest id
    /// ("ButtonQuestUse3"); the two video buttons share one name.
    static constexpr const char* kUseName = "ButtonQuestUse";
    static constexpr const char* kUsedName = "ButtonQuestUsed";
    static constexpr const char* kVideoName = "ButtonQuestVideo";

    /// The panel that made the item (its display shapes); set before Setup.
    PanelQuest* m_Panel = nullptr;

    /// Fills the item for `quest`: texts, two small copies of its reward shape, buttons (and their
    /// automation names), face, percentage and bar.
    void Setup(const Quest& quest);
    /// Refresh of a counter quest at `progress` percent.
    void UpdateProgress(int progress);
    /// Refresh of a video quest at `progress` percent. A timed video quest that has just reached
    /// 100 % switches its shape on (PopupGetBlock the first time) and starts its timer.
    void UpdateProgressVideoAds(int progress);
    /// The use button: switches the reward shape on (PopupGetBlock and NewBest the first time).
    void OnUse();
    /// The used button: switches the reward shape off.
    void OnUsed();
    /// The video buttons: asks for a rewarded video for this quest.
    void OnVideo();
    /// Keeps the time left of a cooling timed video quest current (each frame while shown).
    void OnFrame() override;
    /// The same at once when the item is shown.
    void OnActivate() override;

    /// The quest of currentId in the catalogue, or null.
    const Quest* GetQuest() const;
    /// True while the completed face is shown.
    bool ShowsCompleted() const;

private:
    void SetUseButtons();
    void SetPercent(int p);
    void ShowFace(bool completed);
    void OpenGetBlock(const Quest& quest);
    eng::GameObject* m_Copy1 = nullptr;
    eng::GameObject* m_Copy2 = nullptr;
};

}  // namespace qm
